#include "forms/gtk/MenuIcons.h"

#include <gtk/gtk.h>

#include <string>

namespace forms::gtk {

namespace {

// The default theme (built into GTK) draws a menu's check mark from its own resources, an SVG
// first and a PNG of the same mark, encoded for recolouring, as the fallback. The PNG has 16
// pixels a side: on a desktop of scale 2 or more it would be enlarged, so there the SVG still
// draws the mark.
#define PINEWINK_THEME_CHECK_MARK "/org/gtk/libgtk/theme/Adwaita/assets/check-symbolic.symbolic.png"
constexpr const char* kThemeCheckMarkPath = PINEWINK_THEME_CHECK_MARK;
constexpr const char* kThemeCheckMarkPng = "resource://" PINEWINK_THEME_CHECK_MARK;
#undef PINEWINK_THEME_CHECK_MARK

bool ThemeIsTheDefault() {
  gchar* name = nullptr;
  g_object_get(gtk_settings_get_default(), "gtk-theme-name", &name, nullptr);
  const bool isDefault = name && g_str_has_prefix(name, "Adwaita");
  g_free(name);
  return isDefault && g_resources_get_info(kThemeCheckMarkPath, G_RESOURCE_LOOKUP_FLAGS_NONE,
                                           nullptr, nullptr, nullptr);
}

std::string MenuIconsCss(const char* png) {
  // Recoloured like the theme's own symbolic image: the item's text colour, hovered or not.
  return std::string("menu menuitem check:checked { -gtk-icon-source: -gtk-recolor(url(\"") + png +
         "\")); }\n";
}

}  // namespace

void UsePngMenuIcons(int scale) {
  static GtkCssProvider* provider = nullptr;  // for the life of the program, once made
  static bool installed = false;
  GdkScreen* screen = gdk_screen_get_default();
  if (!screen) return;
  if (!provider) {
    // Another theme's own marks are left to it.
    if (!ThemeIsTheDefault()) return;
    provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, MenuIconsCss(kThemeCheckMarkPng).c_str(), -1,
                                    nullptr);
  }
  const bool wanted = scale <= 1;
  if (wanted == installed) return;
  // Above the theme, below the user's own style sheet.
  if (wanted)
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  else
    gtk_style_context_remove_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider));
  installed = wanted;
}

}  // namespace forms::gtk
