#include "widgets/AHMCommandLabel.h"
