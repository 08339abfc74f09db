#include "widgets/AHMTopMost.h"
