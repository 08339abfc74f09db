#include "widgets/LMDShapeHint.h"
