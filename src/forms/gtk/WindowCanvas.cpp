#include "forms/gtk/WindowCanvas.h"

#include <X11/Xlib.h>
#include <cairo-xlib.h>

#include "forms/gtk/PackedDib.h"

namespace forms::gtk {

namespace {

// One GC for every copy of the program's one display, kept for the program's life as the display
// is (the server frees it with the connection).  Without graphics exposures: the X server would
// otherwise answer every copy with an event, waking the program once more per frame.
GC CopyGc(Display* display, Drawable drawable) {
  static Display* gcDisplay = nullptr;
  static GC gc = nullptr;
  if (gc && gcDisplay == display) return gc;
  XGCValues values{};
  values.graphics_exposures = False;
  gc = XCreateGC(display, drawable, GCGraphicsExposures, &values);
  gcDisplay = display;
  return gc;
}

// A copy in the X server can be put on the window by CopyArea only with the window's depth and
// on its screen; anything else is drawn by cairo.
bool CopiesOnto(cairo_surface_t* picture, cairo_surface_t* window) {
  return cairo_surface_get_type(picture) == CAIRO_SURFACE_TYPE_XLIB &&
         cairo_xlib_surface_get_display(picture) == cairo_xlib_surface_get_display(window) &&
         cairo_xlib_surface_get_screen(picture) == cairo_xlib_surface_get_screen(window) &&
         cairo_xlib_surface_get_depth(picture) == cairo_xlib_surface_get_depth(window);
}

}  // namespace

WindowCanvas::~WindowCanvas() {
  if (!cr_) return;
  cairo_.reset();
  cr_.reset();
  cairo_surface_flush(window_);
}

CairoCanvas& WindowCanvas::Cairo() {
  if (!cr_) {
    cr_.reset(cairo_create(window_));
    cairo_.emplace(cr_.get());
  }
  return *cairo_;
}

void WindowCanvas::DrawDib(std::span<const uint8_t> dib, const Rect& dest) {
  cairo_surface_t* image = SurfaceForDib(dib);
  if (!image || dest.Width() <= 0 || dest.Height() <= 0) return;
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  cairo_surface_t* copy = SurfaceLike(image, window_);
  if (dest.Width() != width || dest.Height() != height || !CopiesOnto(copy, window_)) {
    Cairo().DrawDib(dib, dest);
    return;
  }
  if (cr_) cairo_surface_flush(window_);  // what cairo drew before reaches the server first
  // CopyArea knows only device pixels: the copy is already N times the picture's size, and it
  // lands N times as far from the window's corner.
  double scale = 1, unusedY = 1;
  cairo_surface_get_device_scale(window_, &scale, &unusedY);
  const int n = static_cast<int>(scale);
  Display* display = cairo_xlib_surface_get_display(window_);
  const Drawable target = cairo_xlib_surface_get_drawable(window_);
  XCopyArea(display, cairo_xlib_surface_get_drawable(copy), target, CopyGc(display, target), 0, 0,
            static_cast<unsigned>(cairo_xlib_surface_get_width(copy)),
            static_cast<unsigned>(cairo_xlib_surface_get_height(copy)), dest.left * n,
            dest.top * n);
  cairo_surface_mark_dirty(window_);
}

void WindowCanvas::FillRect(const Rect& r, TColor color) {
  Cairo().FillRect(r, color);
}

void WindowCanvas::DrawText(const std::wstring& text, const Rect& r, const TFont& font) {
  Cairo().DrawText(text, r, font);
}

Point WindowCanvas::TextExtent(const std::wstring& text, const TFont& font) {
  return Cairo().TextExtent(text, font);
}

void WindowCanvas::DrawBevel(const Rect& r, bool lowered) {
  Cairo().DrawBevel(r, lowered);
}

void WindowCanvas::DrawButton(const Rect& r, const std::wstring& caption, const TFont& font,
                              bool pressed) {
  Cairo().DrawButton(r, caption, font, pressed);
}

void WindowCanvas::Polygon(const std::vector<Point>& points, TColor fill, TColor border) {
  Cairo().Polygon(points, fill, border);
}

void WindowCanvas::RoundRect(const Rect& r, int cornerW, int cornerH, TColor fill, TColor border) {
  Cairo().RoundRect(r, cornerW, cornerH, fill, border);
}

}  // namespace forms::gtk
