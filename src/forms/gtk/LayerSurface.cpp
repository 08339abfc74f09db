#include "forms/gtk/LayerSurface.h"

#include <gtk-layer-shell/gtk-layer-shell.h>

#include "forms/gtk/Display.h"
#include "forms/gtk/GtkHandles.h"

namespace forms::gtk {

namespace {

// The output the surfaces are on: the compositor puts a layer surface without an output on the
// one it chooses, which is the only one headless and the focused one on a desktop.
GdkRectangle OutputGeometry() {
  GdkRectangle geometry{0, 0, 0, 0};
  if (GdkMonitor* monitor = PrimaryMonitor()) gdk_monitor_get_geometry(monitor, &geometry);
  return geometry;
}

}  // namespace

void MakeLayerSurface(GtkWindow* window, LayerAnchor anchor) {
  GtkWidget* widget = GTK_WIDGET(window);
  // The art's see-through pixels have alpha 0 (ClipToOutline): the surface needs an alpha
  // channel for the compositor to show what is beneath.
  if (GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(widget)))
    gtk_widget_set_visual(widget, rgba);
  gtk_layer_init_for_window(window);
  gtk_layer_set_namespace(window, "pinewink");
  // A desktop widget, not a panel: the windows of other programs keep their room.
  gtk_layer_set_exclusive_zone(window, 0);
  const bool corner = anchor == LayerAnchor::kBottomRight;
  gtk_layer_set_anchor(window, corner ? GTK_LAYER_SHELL_EDGE_BOTTOM : GTK_LAYER_SHELL_EDGE_TOP,
                       TRUE);
  gtk_layer_set_anchor(window, corner ? GTK_LAYER_SHELL_EDGE_RIGHT : GTK_LAYER_SHELL_EDGE_LEFT,
                       TRUE);
  // The keyboard on demand: the tree has it when the user clicks it (so that its menu hears the
  // keys), the hint never.
  gtk_layer_set_keyboard_mode(window, corner ? GTK_LAYER_SHELL_KEYBOARD_MODE_ON_DEMAND
                                             : GTK_LAYER_SHELL_KEYBOARD_MODE_NONE);
  gtk_layer_set_layer(window, corner ? GTK_LAYER_SHELL_LAYER_TOP : GTK_LAYER_SHELL_LAYER_OVERLAY);
}

void SetLayerAbove(GtkWindow* window, bool above) {
  gtk_layer_set_layer(window, above ? GTK_LAYER_SHELL_LAYER_TOP : GTK_LAYER_SHELL_LAYER_BOTTOM);
}

void PlaceLayerSurface(GtkWindow* window, LayerAnchor anchor, Point topLeft, Point size) {
  if (anchor == LayerAnchor::kTopLeft) {
    gtk_layer_set_margin(window, GTK_LAYER_SHELL_EDGE_LEFT, topLeft.x);
    gtk_layer_set_margin(window, GTK_LAYER_SHELL_EDGE_TOP, topLeft.y);
    return;
  }
  // The same distance to the output's corner as the place has; the compositor counts it from
  // the corner of the area the panels leave, as a window manager's work area is.
  const GdkRectangle output = OutputGeometry();
  gtk_layer_set_margin(window, GTK_LAYER_SHELL_EDGE_RIGHT,
                       output.x + output.width - (topLeft.x + size.x));
  gtk_layer_set_margin(window, GTK_LAYER_SHELL_EDGE_BOTTOM,
                       output.y + output.height - (topLeft.y + size.y));
}

namespace {

UniqueCairoRegion RegionOf(const std::vector<XRectangle>& outline) {
  UniqueCairoRegion region(cairo_region_create());
  for (const XRectangle& r : outline) {
    const cairo_rectangle_int_t rect{r.x, r.y, r.width, r.height};
    cairo_region_union_rectangle(region.get(), &rect);
  }
  return region;
}

}  // namespace

void SetLayerInputOutline(GtkWidget* window, const std::vector<XRectangle>& outline) {
  gtk_widget_input_shape_combine_region(window, RegionOf(outline).get());  // GTK keeps a copy
}

void ClipToOutline(cairo_t* cr, const std::vector<XRectangle>& outline) {
  {
    const SavedCairoState clearing(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_paint(cr);
  }
  if (outline.empty()) return;
  cairo_new_path(cr);
  for (const XRectangle& r : outline) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_clip(cr);
}

}  // namespace forms::gtk
