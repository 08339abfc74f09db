// The popup menu: a GtkMenu with a check mark beside checked items and each shortcut's text
// right-aligned in a column of its own, run in a nested loop until it closes.
#pragma once

#include <gtk/gtk.h>

#include <optional>
#include <vector>

#include "forms/Backend.h"

namespace forms::gtk {

// The window a menu is a popup of, and where that window's top-left is on the screen; none: the
// menu stands on the root window.
struct MenuParent {
  GdkWindow* window = nullptr;
  Point origin;
};

// The index of the chosen entry, or nothing when the menu was dismissed.
std::optional<int> ShowPopupMenu(const std::vector<MenuEntry>& entries, Point screen,
                                 const MenuParent& parent = {});

}  // namespace forms::gtk
