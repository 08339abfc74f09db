#include "forms/gtk/PopupMenu.h"

#include <gtk/gtk.h>

#include "forms/Text.h"
#include "forms/gtk/GtkHandles.h"
#include "forms/gtk/MainLoop.h"
#include "forms/gtk/MenuIcons.h"

namespace forms::gtk {

namespace {

struct MenuRun {
  std::optional<int> chosen;
  bool closed = false;
};

// Caption on the left, the shortcut's text right-aligned: the box spans the item's width, so
// the shortcuts of all items end at the same edge.
GtkWidget* ItemLabel(const MenuEntry& entry) {
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 24);
  GtkWidget* caption = gtk_label_new(ToUtf8(entry.caption).c_str());
  gtk_label_set_xalign(GTK_LABEL(caption), 0);
  gtk_box_pack_start(GTK_BOX(box), caption, TRUE, TRUE, 0);
  if (!entry.shortcut.empty()) {
    GtkWidget* shortcut = gtk_label_new(ToUtf8(entry.shortcut).c_str());
    gtk_label_set_xalign(GTK_LABEL(shortcut), 1);
    gtk_box_pack_end(GTK_BOX(box), shortcut, FALSE, FALSE, 0);
  }
  return box;
}

void OnItemActivate(GtkMenuItem* item, gpointer data) {
  auto* run = static_cast<MenuRun*>(data);
  run->chosen = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), "pinewink-index"));
}

// GTK closes the menu before it activates the chosen item, within one event: the loop that
// waits for "closed" sees the choice too, as it ends only after that event.
void OnMenuDeactivate(GtkMenuShell*, gpointer data) {
  static_cast<MenuRun*>(data)->closed = true;
}

GtkWidget* BuildMenu(const std::vector<MenuEntry>& entries, MenuRun& run) {
  GtkWidget* menu = gtk_menu_new();
  for (size_t i = 0; i < entries.size(); ++i) {
    const MenuEntry& entry = entries[i];
    if (entry.separator) {
      gtk_menu_shell_append(GTK_MENU_SHELL(menu), gtk_separator_menu_item_new());
      continue;
    }
    // Only a checked item shows a box (with its mark); the menu keeps the check column for
    // all items, so the captions line up.
    GtkWidget* item = entry.checked ? gtk_check_menu_item_new() : gtk_menu_item_new();
    if (entry.checked) gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), TRUE);
    gtk_container_add(GTK_CONTAINER(item), ItemLabel(entry));
    gtk_widget_set_sensitive(item, entry.enabled ? TRUE : FALSE);
    g_object_set_data(G_OBJECT(item), "pinewink-index", GINT_TO_POINTER(static_cast<int>(i)));
    g_signal_connect(item, "activate", G_CALLBACK(OnItemActivate), &run);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  }
  g_signal_connect(menu, "deactivate", G_CALLBACK(OnMenuDeactivate), &run);
  gtk_widget_show_all(menu);
  return menu;
}

}  // namespace

std::optional<int> ShowPopupMenu(const std::vector<MenuEntry>& entries, Point screen,
                                 const MenuParent& parent) {
  if (entries.empty()) return std::nullopt;
  MenuRun run;
  // The menu's top-left corner at the point: a rectangle of one pixel there on the root window,
  // or on the window it is a popup of where a window knows no place on the screen (Wayland).
  GdkWindow* relativeTo = parent.window ? parent.window : gdk_get_default_root_window();
  UsePngMenuIcons(relativeTo ? gdk_window_get_scale_factor(relativeTo) : 1);
  const OwnedToplevel owned(BuildMenu(entries, run));
  GtkWidget* menu = owned.Get();
  const GdkRectangle at{screen.x - parent.origin.x, screen.y - parent.origin.y, 1, 1};
  gtk_menu_popup_at_rect(GTK_MENU(menu), relativeTo, &at, GDK_GRAVITY_NORTH_WEST,
                         GDK_GRAVITY_NORTH_WEST, nullptr);
  if (!gtk_widget_get_visible(menu)) {
    // Without a pointer grab (another program holds the pointer) the menu cannot stay open.
    run.closed = true;
  }
  RunNestedLoopUntil([&] { return run.closed; });
  // Nothing the menu does as it is destroyed reaches this run.
  g_signal_handlers_disconnect_by_data(menu, &run);
  if (!run.closed) return std::nullopt;  // the program is ending
  return run.chosen;
}

}  // namespace forms::gtk
