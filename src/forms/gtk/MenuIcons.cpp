#include "forms/gtk/MenuIcons.h"

#include <gtk/gtk.h>

#include <string>

namespace forms::gtk {

namespace {

// The default theme (built into GTK) draws a menu's check mark from its own resources, an SVG
// first and a PNG of the same mark, encoded for recolouring, as the fallback.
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

std::string MenuIconsCss(const char* checkMarkUrl) {
  // Recoloured like the theme's own symbolic image: the item's text colour, hovered or not.
  return std::string("menu menuitem check:checked { -gtk-icon-source: -gtk-recolor(url(\"") +
         checkMarkUrl + "\")); }\n";
}

}  // namespace

void UsePngMenuIcons() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  GdkScreen* screen = gdk_screen_get_default();
  // Another theme's own marks are left to it.
  if (!screen || !ThemeIsTheDefault()) return;
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, MenuIconsCss(kThemeCheckMarkPng).c_str(), -1, nullptr);
  // Above the theme, below the user's own style sheet.
  gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

}  // namespace forms::gtk
