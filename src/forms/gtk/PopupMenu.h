// The popup menu: a GtkMenu with a check mark beside checked items and each shortcut's text
// right-aligned in a column of its own, run in a nested loop until it closes.
#pragma once

#include <optional>
#include <vector>

#include "forms/Backend.h"

namespace forms::gtk {

// The index of the chosen entry, or nothing when the menu was dismissed.
std::optional<int> ShowPopupMenu(const std::vector<MenuEntry>& entries, Point screen);

}  // namespace forms::gtk
