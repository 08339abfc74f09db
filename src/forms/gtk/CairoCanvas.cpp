/*
 * Paints the forms' primitives on a borrowed cairo context and measures text through Pango. Fills
 * and bevels are whole-pixel rectangles, while polygons and rounded rectangles build a path that
 * is filled and then stroked. Methods that clip, scale or build outlines hold a SavedCairoState so
 * that the change ends with the call; plain fills do not, and leave their colour as the context's
 * source. Drawing and measuring both go through LayoutFor, so an extent matches the text later
 * drawn.
 */
#include "forms/gtk/CairoCanvas.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "forms/gtk/Colors.h"
#include "forms/gtk/Fonts.h"
#include "forms/gtk/GtkHandles.h"
#include "forms/gtk/PackedDib.h"

namespace forms::gtk {

namespace {

void FillSolid(cairo_t* cr, double left, double top, double width, double height,
               const RgbColor& c) {
  cairo_set_source_rgb(cr, c.red, c.green, c.blue);
  cairo_rectangle(cr, left, top, width, height);
  cairo_fill(cr);
}

// Draws a layout with its top-left at (x, y) in the font's colour.
void ShowLayout(cairo_t* cr, PangoLayout* layout, double x, double y, TColor color) {
  SetSourceColor(cr, color);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
}

// One-pixel strips: top and left edges first, then bottom and right over their corners, as the
// classic box bevel draws them.
void Bevel(cairo_t* cr, const Rect& r, const RgbColor& topLeft, const RgbColor& bottomRight) {
  // With r from (0, 0) to (10, 6), the top strip covers x 0 to 8 and the left one y 0 to 4; the
  // bottom row 5 and the right column 9 then run full length, so corners (9, 0) and (0, 5) take
  // the bottomRight colour.
  FillSolid(cr, r.left, r.top, r.Width() - 1, 1, topLeft);
  FillSolid(cr, r.left, r.top, 1, r.Height() - 1, topLeft);
  FillSolid(cr, r.left, r.bottom - 1, r.Width(), 1, bottomRight);
  FillSolid(cr, r.right - 1, r.top, 1, r.Height(), bottomRight);
}

// Fill, then a one-pixel outline on the pixel centres, as a 1-pixel pen draws it.
void FillAndStroke(cairo_t* cr, TColor fill, TColor border) {
  SetSourceColor(cr, fill);
  // Keeps the path for the stroke below; a plain cairo_fill would clear it and no outline would
  // appear.
  cairo_fill_preserve(cr);
  SetSourceColor(cr, border);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

}  // namespace

void CairoCanvas::FillRect(const Rect& r, TColor color) {
  // cairo accepts negative sizes and would fill the mirrored area, so an inverted rectangle has to
  // stop here.
  if (r.Width() <= 0 || r.Height() <= 0) return;
  FillSolid(cr_, r.left, r.top, r.Width(), r.Height(), ToRgb(color));
}

void CairoCanvas::DrawDib(std::span<const uint8_t> dib, const Rect& dest) {
  cairo_surface_t* image = SurfaceForDib(dib);
  if (!image || dest.Width() <= 0 || dest.Height() <= 0) return;
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  cairo_surface_t* picture = SurfaceLike(image, cairo_get_target(cr_));
  SavedCairoState saved(cr_);
  cairo_rectangle(cr_, dest.left, dest.top, dest.Width(), dest.Height());
  cairo_clip(cr_);
  cairo_translate(cr_, dest.left, dest.top);
  // Maps the picture's pixels onto dest: 32 pixels across a width of 64 gives a factor of 2. The
  // translation comes first, so the source can sit at (0, 0).
  cairo_scale(cr_, static_cast<double>(dest.Width()) / width,
              static_cast<double>(dest.Height()) / height);
  cairo_set_source_surface(cr_, picture, 0, 0);
  // Nearest pixels keep a stretched palette picture crisp instead of blending its colours.
  cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr_);
}

void CairoCanvas::DrawText(const std::wstring& text, const Rect& r, const TFont& font) {
  if (text.empty()) return;
  SavedCairoState saved(cr_);
  cairo_rectangle(cr_, r.left, r.top, r.Width(), r.Height());
  // The layout has no wrap width, so text longer than r is cut by this clip alone.
  cairo_clip(cr_);
  const GObjectRef<PangoLayout> layout = LayoutFor(cr_, text, font);
  ShowLayout(cr_, layout.get(), r.left, r.top, font.Color);
}

Point CairoCanvas::TextExtent(const std::wstring& text, const TFont& font) {
  // Pango would still report a line's height for an empty text; here it measures nothing.
  if (text.empty()) return {0, 0};
  const GObjectRef<PangoLayout> layout = LayoutFor(cr_, text, font);
  int width = 0, height = 0;
  pango_layout_get_pixel_size(layout.get(), &width, &height);
  return {width, height};
}

void CairoCanvas::DrawBevel(const Rect& r, bool lowered) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  const RgbColor shadow = SystemColorValue(clBtnShadow);
  const RgbColor highlight = SystemColorValue(clBtnHighlight);
  Bevel(cr_, r, lowered ? shadow : highlight, lowered ? highlight : shadow);
}

void CairoCanvas::DrawButton(const Rect& r, const std::wstring& caption, const TFont& font,
                             bool pressed) {
  // The second bevel is inset by one pixel on each side, so a side of 3 is the smallest that
  // leaves it a pixel.
  if (r.Width() <= 2 || r.Height() <= 2) return;
  FillRect(r, clBtnFace);
  const RgbColor dark = SystemColorValue(cl3DDkShadow);
  const RgbColor shadow = SystemColorValue(clBtnShadow);
  const RgbColor highlight = SystemColorValue(clBtnHighlight);
  if (pressed) {
    Bevel(cr_, r, dark, dark);
    Bevel(cr_, Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, shadow, shadow);
  } else {
    Bevel(cr_, r, highlight, dark);
    Bevel(cr_, Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, SystemColorValue(clBtnFace),
          shadow);
  }
  if (caption.empty()) return;
  SavedCairoState saved(cr_);
  cairo_rectangle(cr_, r.left, r.top, r.Width(), r.Height());
  cairo_clip(cr_);
  const GObjectRef<PangoLayout> layout = LayoutFor(cr_, caption, font);
  int width = 0, height = 0;
  pango_layout_get_pixel_size(layout.get(), &width, &height);
  const int sink = pressed ? 1 : 0;  // the caption sinks with the face
  // Centred in whole pixels: a 30-pixel caption on a 75-pixel button starts 22 in, or 23 when
  // pressed. A caption wider than the button gets a negative offset and is clipped on both sides.
  ShowLayout(cr_, layout.get(), r.left + (r.Width() - width) / 2 + sink,
             r.top + (r.Height() - height) / 2 + sink, font.Color);
}

void CairoCanvas::Polygon(const std::vector<Point>& points, TColor fill, TColor border) {
  if (points.size() < 2) return;
  SavedCairoState saved(cr_);
  cairo_new_path(cr_);
  // The half pixel puts a one-pixel line squarely on a pixel instead of smearing it over two. With
  // no current point, the first line_to acts as a move_to.
  for (const Point& p : points) cairo_line_to(cr_, p.x + 0.5, p.y + 0.5);
  cairo_close_path(cr_);
  FillAndStroke(cr_, fill, border);
}

void CairoCanvas::RoundRect(const Rect& r, int cornerW, int cornerH, TColor fill, TColor border) {
  if (r.Width() <= 1 || r.Height() <= 1) return;
  SavedCairoState saved(cr_);
  // The outline runs on the pixel centres inside r, as a 1-pixel pen draws it.
  const double left = r.left + 0.5, top = r.top + 0.5;
  const double width = r.Width() - 1.0, height = r.Height() - 1.0;
  // The corner sizes are whole ellipse diameters, halved to radii and capped at half the outline:
  // for a 21 by 11 r with corners 30 by 6, rx is min(15, 10) = 10 and ry is min(3, 5) = 3.
  const double rx = std::min(cornerW / 2.0, width / 2), ry = std::min(cornerH / 2.0, height / 2);
  cairo_new_path(cr_);
  // A zero radius would make the scale below non-invertible and put the context in an error state,
  // so square corners take a plain rectangle.
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr_, left, top, width, height);
  } else {
    auto corner = [this, rx, ry](double cx, double cy, double from, double to) {
      SavedCairoState ellipse(cr_);  // the path stays; the scale that drew it does not
      cairo_translate(cr_, cx, cy);
      cairo_scale(cr_, rx, ry);
      cairo_arc(cr_, 0, 0, 1, from, to);
    };
    // Clockwise from the top right; each arc is joined to the previous one's end by a straight
    // line, which forms the sides.
    corner(left + width - rx, top + ry, -M_PI / 2, 0);
    corner(left + width - rx, top + height - ry, 0, M_PI / 2);
    corner(left + rx, top + height - ry, M_PI / 2, M_PI);
    corner(left + rx, top + ry, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
  }
  FillAndStroke(cr_, fill, border);
}

Point MeasureTextOffscreen(const std::wstring& text, const TFont& font) {
  // Nothing is painted, so one pixel is enough to give Pango a context to measure with.
  const UniqueSurface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
  const UniqueCairo cr(cairo_create(surface.get()));
  return CairoCanvas(cr.get()).TextExtent(text, font);
}

}  // namespace forms::gtk
