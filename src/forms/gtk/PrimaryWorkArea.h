// The primary monitor's work area: the monitor less the room the desktop's panels reserve on it.
// GDK answers with the window manager's per-monitor work areas where it publishes them
// (_GTK_WORKAREAS_D<n>, as mutter does), else with the one _NET_WORKAREA of the whole X screen,
// which on monitors of unequal height ends where the shortest monitor's panel begins.  There
// the panels' own reservations (_NET_WM_STRUT_PARTIAL of each dock) on the primary monitor are
// taken off its rectangle instead.
#pragma once

#include <gdk/gdk.h>

#include <vector>

#include "forms/Types.h"

namespace forms::gtk {

// In logical pixels; all zero without a display.
GdkRectangle PrimaryWorkArea();

// One dock's reservation along the screen's edges, in device pixels, as _NET_WM_STRUT_PARTIAL
// gives it: how far it reaches in from each edge and along which stretch of that edge.
struct Strut {
  long left = 0, right = 0, top = 0, bottom = 0;
  long leftStartY = 0, leftEndY = 0, rightStartY = 0, rightEndY = 0;
  long topStartX = 0, topEndX = 0, bottomStartX = 0, bottomEndX = 0;
};

// The monitor's rectangle less the reservations that lie on it (screen: the X screen's size;
// everything in device pixels).
Rect MonitorLessStruts(const Rect& monitor, Point screen, const std::vector<Strut>& struts);

}  // namespace forms::gtk
