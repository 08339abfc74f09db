// The popup menu's check marks from the theme's pre-drawn symbolic PNG rather than its SVG: an
// SVG image brings librsvg, libxml2 and libicu into the process (about 8 MB resident) for one
// glyph of 16 pixels. The menu's scroll arrows come from the icon theme, which already finds
// their PNGs at the menu's sizes.
#pragma once

namespace forms::gtk {

// Installs, once per process, a style that draws the menus' check marks from the PNG twin of
// the image the default theme names. Safe to call before every menu.
void UsePngMenuIcons();

}  // namespace forms::gtk
