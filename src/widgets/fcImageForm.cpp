#include "widgets/fcImageForm.h"
