// The canvas of a layer surface cut to an outline. A twinkle draws one of a few pictures over the
// whole surface, again and again: each picture is cut to the outline once (a copy with an alpha
// channel, transparent outside the outline, N by N device pixels to each of the picture's at
// scale N) and then drawn with one paint, instead of the surface being cleared and clipped to the
// outline's rectangles at every frame. Whatever else is drawn is clipped to the outline as
// before, and what nothing covers is transparent.  GTK's frame of a layer surface draws on it:
// for the hint, and for the tree only where its frames cannot go to buffers of their own
// (LayerPictures.h).
#pragma once

#include <cairo.h>

#include <optional>

#include "forms/gtk/CairoCanvas.h"
#include "forms/gtk/WindowSurface.h"

namespace forms::gtk {

class LayerCanvas : public Canvas {
 public:
  // outlineId: changes whenever the outline does, so that copies cut to another are not used.
  LayerCanvas(cairo_t* cr, const Outline& outline, unsigned outlineId, Point size);
  ~LayerCanvas() override;  // a surface nothing was drawn on is cleared
  LayerCanvas(const LayerCanvas&) = delete;
  LayerCanvas& operator=(const LayerCanvas&) = delete;

  void DrawDib(std::span<const uint8_t> dib, const Rect& dest) override;
  void FillRect(const Rect& r, TColor color) override;
  void DrawText(const std::wstring& text, const Rect& r, const TFont& font) override;
  Point TextExtent(const std::wstring& text, const TFont& font) override;
  void DrawBevel(const Rect& r, bool lowered) override;
  void DrawButton(const Rect& r, const std::wstring& caption, const TFont& font,
                  bool pressed) override;
  void Polygon(const std::vector<Point>& points, TColor fill, TColor border) override;
  void RoundRect(const Rect& r, int cornerW, int cornerH, TColor fill, TColor border) override;

 private:
  // Before anything but a picture that covers the whole surface: the surface cleared to
  // transparent, and what follows clipped to the outline. Once per frame.
  CairoCanvas& Clipped();

  cairo_t* cr_;
  const Outline& outline_;
  unsigned outlineId_;
  Point size_;
  bool started_ = false;  // something drawn, or the surface cleared
  bool clipped_ = false;
  CairoCanvas cairo_;
};

}  // namespace forms::gtk
