// The monitors as Windows programs see them, and a change of the display settings as the
// system's display settings make it: a monitor given another place and size, or detached
// ("disconnect this display"), after which the system tells every program (WM_DISPLAYCHANGE).
#pragma once

#include <string>

namespace wdriver {

// One "monitor=DEVICE left top right bottom" line per monitor, "primary=DEVICE" for the primary.
int PrintMonitors();
// Gives the display device (e.g. \\.\DISPLAY2) that size at that place, or detaches it when
// the size is 0x0; kept in the registry, as the system's own settings do, and then applied.
int SetDisplay(const std::wstring& device, int width, int height, int x, int y);

}  // namespace wdriver
