// The popup menu's check marks from the theme's pre-drawn symbolic PNG rather than its SVG: an
// SVG image brings librsvg, libxml2 and libicu into the process (about 8 MB resident) for one
// glyph of 16 pixels. The PNG is drawn at scale 1 only; at a larger scale the SVG draws the mark
// crisp, as before. The menu's scroll arrows come from the icon theme, which already finds their
// PNGs at the menu's sizes.
#pragma once

namespace forms::gtk {

// Before each menu, on a display of this scale: a style that draws the menus' check marks from
// the PNG twin of the image the default theme names at scale 1, and none at larger scales.
void UsePngMenuIcons(int scale);

}  // namespace forms::gtk
