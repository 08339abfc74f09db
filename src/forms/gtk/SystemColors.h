// The layer's colours as cairo wants them.  The system colours are the classic desktop's, so
// that the forms look as they were laid out whatever the GTK theme.
#pragma once

#include <cairo.h>

#include "forms/Types.h"

namespace forms::gtk {

struct RgbColor {
  double red, green, blue;
};

inline RgbColor SystemColorValue(int index) {
  switch (index) {
    case 15:  // button face
      return {240 / 255.0, 240 / 255.0, 240 / 255.0};
    case 16:  // button shadow
      return {160 / 255.0, 160 / 255.0, 160 / 255.0};
    case 20:  // button highlight
      return {1, 1, 1};
    case 21:  // dark shadow
      return {105 / 255.0, 105 / 255.0, 105 / 255.0};
    case 24:  // info background (hints)
      return {1, 1, 225 / 255.0};
    case 5:  // window
      return {1, 1, 1};
    default:  // the text colours and anything else: black
      return {0, 0, 0};
  }
}

inline RgbColor ToRgb(TColor color) {
  if (color & kSystemColorFlag) return SystemColorValue(static_cast<int>(color & 0xFF));
  return {(color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, ((color >> 16) & 0xFF) / 255.0};
}

inline void SetSourceColor(cairo_t* cr, TColor color) {
  const RgbColor c = ToRgb(color);
  cairo_set_source_rgb(cr, c.red, c.green, c.blue);
}

inline constexpr int kColorBtnShadow = 16;
inline constexpr int kColorBtnHighlight = 20;

}  // namespace forms::gtk
