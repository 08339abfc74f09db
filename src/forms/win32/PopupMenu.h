// A popup menu shown with TrackPopupMenu and gone again when it returns.
#pragma once

#include <optional>
#include <vector>

#include "forms/Backend.h"
#include "forms/win32/Win32Api.h"

namespace forms::win32 {

// owner must be a window of this thread; it becomes the foreground window first, so that the menu
// closes when the user clicks elsewhere.  Returns the index of the chosen entry.
std::optional<int> ShowPopupMenu(HWND owner, const std::vector<MenuEntry>& entries, Point screen);

}  // namespace forms::win32
