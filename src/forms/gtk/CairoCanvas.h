// The form layer's canvas on a cairo context: a window's paint handler draws through it, and the
// backend measures texts with it.
#pragma once

#include <cairo.h>

#include "forms/Backend.h"

namespace forms::gtk {

class CairoCanvas : public Canvas {
 public:
  explicit CairoCanvas(cairo_t* cr) : cr_(cr) {}

  void FillRect(const Rect& r, TColor color) override;
  void DrawDib(std::span<const uint8_t> dib, const Rect& dest) override;
  void DrawText(const std::wstring& text, const Rect& r, const TFont& font) override;
  Point TextExtent(const std::wstring& text, const TFont& font) override;
  void DrawBevel(const Rect& r, bool lowered) override;
  void DrawButton(const Rect& r, const std::wstring& caption, const TFont& font,
                  bool pressed) override;
  void Polygon(const std::vector<Point>& points, TColor fill, TColor border) override;
  void RoundRect(const Rect& r, int cornerW, int cornerH, TColor fill, TColor border) override;

 private:
  cairo_t* cr_;
};

// The extent of a text as a window's canvas would draw it, without a window.
Point MeasureTextOffscreen(const std::wstring& text, const TFont& font);

}  // namespace forms::gtk
