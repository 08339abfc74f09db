// The layer's colours as cairo wants them.  The system colours are the classic desktop's, so
// that the forms look as they were laid out whatever the GTK theme.
#pragma once

#include <cairo.h>

#include "forms/Types.h"

namespace forms::gtk {

// The system colours the canvas draws bevels, buttons and window backgrounds in, beside the form
// core's clBtnFace, clInfoBk and the text colours (the COLOR_* indexes of GetSysColor).
inline constexpr TColor clWindow = SystemColor(5);
inline constexpr TColor clBtnShadow = SystemColor(16);
inline constexpr TColor clBtnHighlight = SystemColor(20);
inline constexpr TColor cl3DDkShadow = SystemColor(21);

struct RgbColor {
  double red, green, blue;
};

// `color` is one of the system colours (SystemColor(index)).
inline RgbColor SystemColorValue(TColor color) {
  switch (color) {
    case clBtnFace:
      return {240 / 255.0, 240 / 255.0, 240 / 255.0};
    case clBtnShadow:
      return {160 / 255.0, 160 / 255.0, 160 / 255.0};
    case clBtnHighlight:
      return {1, 1, 1};
    case cl3DDkShadow:
      return {105 / 255.0, 105 / 255.0, 105 / 255.0};
    case clInfoBk:  // the hints' background
      return {1, 1, 225 / 255.0};
    case clWindow:
      return {1, 1, 1};
    default:  // the text colours and anything else: black
      return {0, 0, 0};
  }
}

inline RgbColor ToRgb(TColor color) {
  if (color & kSystemColorFlag) return SystemColorValue(SystemColor(color & 0xFF));
  return {(color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, ((color >> 16) & 0xFF) / 255.0};
}

inline void SetSourceColor(cairo_t* cr, TColor color) {
  const RgbColor c = ToRgb(color);
  cairo_set_source_rgb(cr, c.red, c.green, c.blue);
}

}  // namespace forms::gtk
