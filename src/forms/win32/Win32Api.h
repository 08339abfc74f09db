// The Windows headers, made to live with the form layer's own names: wingdi.h's RGB macro would
// otherwise rewrite every use of forms::RGB.  Include this instead of <windows.h>.
#pragma once

#include <windows.h>

#undef RGB
