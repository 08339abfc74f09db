/*
 * Paints the whole stretched picture into the target, then erases the area the outline leaves
 * uncovered.
 */
#include "forms/gtk/CutPicture.h"

#include "forms/gtk/GtkHandles.h"

namespace forms::gtk {

void DrawCutToOutline(cairo_surface_t* target, cairo_surface_t* image, const Rect& dest,
                      const Outline& outline) {
  const UniqueCairo cr(cairo_create(target));
  // A 20-pixel-wide image for a 40-wide dest is scaled by 2.
  cairo_scale(cr.get(), static_cast<double>(dest.Width()) / cairo_image_surface_get_width(image),
              static_cast<double>(dest.Height()) / cairo_image_surface_get_height(image));
  cairo_set_source_surface(cr.get(), image, 0, 0);
  // Pixel art: each pixel a block of its own colour, not a blend with its neighbours.
  cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_NEAREST);
  // Replaces the target's old pixels, alpha included; the default operator would let them show
  // through transparent parts of the picture.
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr.get());
  // Everything of the picture's rectangle outside the outline made transparent.
  cairo_identity_matrix(cr.get());
  UniqueCairoRegion outside(cairo_region_create());
  const cairo_rectangle_int_t whole{0, 0, dest.Width(), dest.Height()};
  cairo_region_union_rectangle(outside.get(), &whole);
  for (const Rect& r : outline) {
    // The target's origin is dest's corner: with dest.left 100, an outline rectangle at 110 starts
    // at 10.
    const cairo_rectangle_int_t inside{r.left - dest.left, r.top - dest.top, r.Width(), r.Height()};
    cairo_region_subtract_rectangle(outside.get(), &inside);
  }
  for (int i = 0; i < cairo_region_num_rectangles(outside.get()); ++i) {
    cairo_rectangle_int_t r{};
    cairo_region_get_rectangle(outside.get(), i, &r);
    cairo_rectangle(cr.get(), r.x, r.y, r.width, r.height);
  }
  // With an empty outline the region is still the whole rectangle, so everything is erased.
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
  cairo_fill(cr.get());
  cairo_surface_flush(target);
}

}  // namespace forms::gtk
