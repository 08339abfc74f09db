// How much of a window the monitors show, the measure by which a window that a display change
// left behind is told from one still in view.
#pragma once

#include <vector>

#include "forms/Types.h"

namespace forms {

// Whether the monitors show at least half of the window.  A window manager that finds a window
// on no monitor after one went (openbox) moves it back only so far that a sliver of it stands
// at the screen's edge, before the program hears of the change; a window shown only so far
// counts as left behind.  Monitors are taken not to overlap (a mirrored pair counts twice).
bool ShowsMostOf(const Rect& window, const std::vector<Rect>& monitors);

}  // namespace forms
