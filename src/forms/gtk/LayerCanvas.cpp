#include "forms/gtk/LayerCanvas.h"

#include <memory>

#include "forms/gtk/CutPicture.h"
#include "forms/gtk/GtkHandles.h"
#include "forms/gtk/PackedDib.h"

namespace forms::gtk {

namespace {

// A picture cut to an outline, kept with the picture's surface (and freed with it).
struct CutCopy {
  unsigned outlineId = 0;
  Rect dest;
  double scale = 1;
  UniqueSurface surface;
};

const cairo_user_data_key_t kCutCopy{};

// The picture at `dest` of a surface of device scale `scale`, transparent outside the outline.
UniqueSurface CutToOutline(cairo_surface_t* image, const Rect& dest, double scale,
                           const Outline& outline) {
  const int n = static_cast<int>(scale);
  UniqueSurface cut(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, dest.Width() * n, dest.Height() * n));
  if (cairo_surface_status(cut.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_surface_set_device_scale(cut.get(), scale, scale);
  DrawCutToOutline(cut.get(), image, dest, outline);
  return cut;
}

// The picture's cut copy for this outline, place and scale: made on its first draw, and again
// only when one of them changes.
cairo_surface_t* CutCopyOf(cairo_surface_t* image, const Rect& dest, double scale,
                           const Outline& outline, unsigned outlineId) {
  auto* kept = static_cast<CutCopy*>(cairo_surface_get_user_data(image, &kCutCopy));
  if (kept && kept->outlineId == outlineId && kept->scale == scale && kept->dest == dest)
    return kept->surface.get();
  UniqueSurface cut = CutToOutline(image, dest, scale, outline);
  if (!cut) return nullptr;
  auto copy = std::make_unique<CutCopy>(CutCopy{outlineId, dest, scale, std::move(cut)});
  cairo_surface_t* surface = copy->surface.get();
  if (cairo_surface_set_user_data(image, &kCutCopy, copy.get(), [](void* c) {
        delete static_cast<CutCopy*>(c);
      }) != CAIRO_STATUS_SUCCESS)
    return nullptr;
  copy.release();  // the picture holds it now (and freed the one it replaces)
  return surface;
}

}  // namespace

LayerCanvas::LayerCanvas(cairo_t* cr, const Outline& outline, unsigned outlineId, Point size)
    : cr_(cr), outline_(outline), outlineId_(outlineId), size_(size), cairo_(cr) {}

LayerCanvas::~LayerCanvas() {
  if (!started_) Clipped();
}

CairoCanvas& LayerCanvas::Clipped() {
  if (!started_) {
    const SavedCairoState clearing(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr_, 0, 0, 0, 0);
    cairo_paint(cr_);
    started_ = true;
  }
  if (!clipped_ && !outline_.empty()) {
    cairo_new_path(cr_);
    for (const Rect& r : outline_) cairo_rectangle(cr_, r.left, r.top, r.Width(), r.Height());
    cairo_clip(cr_);
  }
  clipped_ = true;
  return cairo_;
}

void LayerCanvas::DrawDib(std::span<const uint8_t> dib, const Rect& dest) {
  // The one paint of a frame: a picture over the whole surface, before anything else.
  const bool wholeFrame = !started_ && !outline_.empty() && dest.left <= 0 && dest.top <= 0 &&
                          dest.right >= size_.x && dest.bottom >= size_.y;
  cairo_surface_t* image = wholeFrame ? SurfaceForDib(dib) : nullptr;
  double scale = 1, unusedY = 1;
  cairo_surface_get_device_scale(cairo_get_target(cr_), &scale, &unusedY);
  cairo_surface_t* cut =
      image && dest.Width() > 0 && dest.Height() > 0 && scale == static_cast<int>(scale)
          ? CutCopyOf(image, dest, scale, outline_, outlineId_)
          : nullptr;
  if (!cut) {
    Clipped().DrawDib(dib, dest);
    return;
  }
  const SavedCairoState saved(cr_);
  cairo_set_source_surface(cr_, cut, dest.left, dest.top);
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr_);
  started_ = true;
}

void LayerCanvas::FillRect(const Rect& r, TColor color) {
  Clipped().FillRect(r, color);
}

void LayerCanvas::DrawText(const std::wstring& text, const Rect& r, const TFont& font) {
  Clipped().DrawText(text, r, font);
}

Point LayerCanvas::TextExtent(const std::wstring& text, const TFont& font) {
  return cairo_.TextExtent(text, font);  // measures, draws nothing
}

void LayerCanvas::DrawBevel(const Rect& r, bool lowered) {
  Clipped().DrawBevel(r, lowered);
}

void LayerCanvas::DrawButton(const Rect& r, const std::wstring& caption, const TFont& font,
                             bool pressed) {
  Clipped().DrawButton(r, caption, font, pressed);
}

void LayerCanvas::Polygon(const std::vector<Point>& points, TColor fill, TColor border) {
  Clipped().Polygon(points, fill, border);
}

void LayerCanvas::RoundRect(const Rect& r, int cornerW, int cornerH, TColor fill, TColor border) {
  Clipped().RoundRect(r, cornerW, cornerH, fill, border);
}

}  // namespace forms::gtk
