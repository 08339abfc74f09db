// The canvas of a repaint straight onto a window's X drawable, outside GTK's frame clock.  A
// picture drawn at its own size is one CopyArea from its copy in the X server; every other drawing
// goes through cairo, on a context made at the first need, so that a frame of the twinkle costs no
// cairo context and no trip through cairo's compositing.
#pragma once

#include <cairo.h>

#include <optional>

#include "forms/Backend.h"
#include "forms/gtk/CairoCanvas.h"
#include "forms/gtk/GtkHandles.h"

namespace forms::gtk {

class WindowCanvas : public Canvas {
 public:
  // `window`: a cairo xlib surface of the window, kept by the caller.
  explicit WindowCanvas(cairo_surface_t* window) : window_(window) {}
  ~WindowCanvas() override;  // what cairo drew is flushed to the X connection
  WindowCanvas(const WindowCanvas&) = delete;
  WindowCanvas& operator=(const WindowCanvas&) = delete;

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
  CairoCanvas& Cairo();

  cairo_surface_t* window_;
  UniqueCairo cr_;
  std::optional<CairoCanvas> cairo_;  // on cr_
};

}  // namespace forms::gtk
