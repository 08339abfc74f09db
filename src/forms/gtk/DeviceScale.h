// The desktop's integer scale (GDK_SCALE, or the scale the desktop announces through XSETTINGS):
// GDK gives sizes and positions in the program's own (logical) pixels and scales what it draws
// through cairo, but whatever goes to the X server directly (shapes, copies from a picture kept
// there, drawing on the root window) is in the screen's device pixels, N of them to a logical one.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "forms/Types.h"

namespace forms::gtk {

// The scale of the default display's screen; 1 when there is no display.  One X screen has one
// scale for all its windows.
int ScreenScaleFactor();

// The rectangles as N device pixels to each logical one, so that an outline in the picture's
// pixels cuts a window drawn N times its size exactly along the enlarged pixels.
std::vector<XRectangle> ScaledRectangles(const std::vector<XRectangle>& rects, int scale);

// A logical rectangle on the screen in device pixels.
Rect ToDevicePixels(const Rect& r, int scale);

}  // namespace forms::gtk
