// Where each monitor stands in the desktop's logical pixels.  Under Wayland GDK 3 can be wrong
// about it: GTK 3.24 takes an output's position from xdg-output's logical position and then,
// when the compositor sends the output's wl_output geometry after it (sway does for an output
// configured after it was announced, as one plugged in while the program runs), from that
// geometry's x and y, which wlroots leaves at 0,0.  Such an output stays at 0,0 in GDK for good.
// There the rectangle comes from the compositor's xdg-output itself; elsewhere it is GDK's.
#pragma once

#include <gdk/gdk.h>

#include "forms/Types.h"

namespace forms::gtk {

// The monitor's rectangle in logical pixels; all zero for a null monitor.
GdkRectangle MonitorGeometry(GdkMonitor* monitor);

// The monitor whose rectangle holds the point, or null.
GdkMonitor* MonitorAtPoint(Point p);

}  // namespace forms::gtk
