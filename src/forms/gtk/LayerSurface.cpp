#include "forms/gtk/LayerSurface.h"

#include <gtk-layer-shell/gtk-layer-shell.h>

#include <algorithm>
#include <cmath>

#include "forms/gtk/Display.h"
#include "forms/gtk/LayerCanvas.h"
#include "forms/gtk/MonitorGeometry.h"

namespace forms::gtk {

namespace {

// The first version of the protocol whose keyboard interactivity knows "on demand"; an older
// compositor (KWin 5.27 has version 3) knows only none or all of the keys.
constexpr guint kOnDemandKeyboardVersion = 4;

Point FlooredPoint(double x, double y) {
  return Point{static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))};
}

// The primary output unless that is the one given, else the first other one; null when there is
// no other.
GdkMonitor* AnotherOutputThan(GdkMonitor* output) {
  GdkMonitor* primary = PrimaryMonitor();
  if (primary && primary != output) return primary;
  GdkDisplay* display = gdk_display_get_default();
  const int count = display ? gdk_display_get_n_monitors(display) : 0;
  for (int i = 0; i < count; ++i)
    if (GdkMonitor* monitor = gdk_display_get_monitor(display, i); monitor != output)
      return monitor;
  return nullptr;
}

// The window's top-left moved just enough that the whole window lies on the output (a window
// larger than the output keeps its top-left corner on it).
Point KeptOn(const GdkRectangle& output, Point topLeft, Point size) {
  const int right = output.x + std::max(output.width - size.x, 0);
  const int bottom = output.y + std::max(output.height - size.y, 0);
  return Point{std::clamp(topLeft.x, output.x, right), std::clamp(topLeft.y, output.y, bottom)};
}

UniqueCairoRegion RegionOf(const Outline& outline) {
  UniqueCairoRegion region(cairo_region_create());
  for (const Rect& r : outline) {
    const cairo_rectangle_int_t rect{r.left, r.top, r.Width(), r.Height()};
    cairo_region_union_rectangle(region.get(), &rect);
  }
  return region;
}

}  // namespace

LayerSurface::LayerSurface(WindowKind kind, GtkWindow* window)
    : window_(window),
      anchor_(kind == WindowKind::Hint ? LayerAnchor::kTopLeft : LayerAnchor::kBottomRight) {
  GtkWidget* widget = GTK_WIDGET(window);
  gtk_window_set_decorated(window, FALSE);
  // The art's see-through pixels have alpha 0 (Draw): the surface needs an alpha channel
  // for the compositor to show what is beneath.
  if (GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(widget)))
    gtk_widget_set_visual(widget, rgba);
  gtk_layer_init_for_window(window);
  gtk_layer_set_namespace(window, "pinewink");
  // A desktop widget, not a panel: the windows of other programs keep their room.
  gtk_layer_set_exclusive_zone(window, 0);
  const bool corner = anchor_ == LayerAnchor::kBottomRight;
  gtk_layer_set_anchor(window, corner ? GTK_LAYER_SHELL_EDGE_BOTTOM : GTK_LAYER_SHELL_EDGE_TOP,
                       TRUE);
  gtk_layer_set_anchor(window, corner ? GTK_LAYER_SHELL_EDGE_RIGHT : GTK_LAYER_SHELL_EDGE_LEFT,
                       TRUE);
  // The keyboard on demand: the tree has it when the user clicks it (so that its menu hears the
  // keys), the hint never.  Where the compositor does not know "on demand", the tree asks for no
  // keyboard at all: its menu is a popup that takes the keyboard with its grab, and keys for the
  // tree itself would be all the keys of the desktop.
  const bool onDemand = gtk_layer_get_protocol_version() >= kOnDemandKeyboardVersion;
  gtk_layer_set_keyboard_mode(window, corner && onDemand ? GTK_LAYER_SHELL_KEYBOARD_MODE_ON_DEMAND
                                                         : GTK_LAYER_SHELL_KEYBOARD_MODE_NONE);
  gtk_layer_set_layer(window, corner ? GTK_LAYER_SHELL_LAYER_TOP : GTK_LAYER_SHELL_LAYER_OVERLAY);
}

bool LayerSurface::OutputStillThere() const {
  GdkDisplay* display = gdk_display_get_default();
  const int count = display ? gdk_display_get_n_monitors(display) : 0;
  for (int i = 0; i < count; ++i)
    if (gdk_display_get_monitor(display, i) == output_.get()) return true;
  return false;
}

GdkMonitor* LayerSurface::OutputFor(Point topLeft, Point size,
                                    std::optional<Point> pointer) const {
  if (pointer)
    if (GdkMonitor* under = MonitorAtPoint(*pointer)) return under;
  if (GdkMonitor* under = MonitorAtPoint(Point{topLeft.x + size.x / 2, topLeft.y + size.y / 2}))
    return under;
  if (output_ && OutputStillThere() && !orphaned_) return output_.get();
  return PrimaryMonitor();
}

GdkRectangle LayerSurface::OutputArea() const {
  if (!orphaned_ && output_ && OutputStillThere()) return MonitorGeometry(output_.get());
  return lastArea_;
}

void LayerSurface::SetMargins(Margins margins) {
  margins_ = margins;
  const bool corner = anchor_ == LayerAnchor::kBottomRight;
  gtk_layer_set_margin(window_, corner ? GTK_LAYER_SHELL_EDGE_RIGHT : GTK_LAYER_SHELL_EDGE_LEFT,
                       margins.x);
  gtk_layer_set_margin(window_, corner ? GTK_LAYER_SHELL_EDGE_BOTTOM : GTK_LAYER_SHELL_EDGE_TOP,
                       margins.y);
}

Point LayerSurface::Place(Point topLeft, Point size, std::optional<Point> pointer) {
  GdkMonitor* output = OutputFor(topLeft, size, pointer);
  if (!output) return topLeft;  // no output at all: nothing to keep to
  if (output != output_.get() || orphaned_) {
    output_.reset(GDK_MONITOR(g_object_ref(output)));
    gtk_layer_set_monitor(window_, output);
    orphaned_ = false;
  }
  lastArea_ = MonitorGeometry(output);
  const Point kept = KeptOn(lastArea_, topLeft, size);
  // The same distance to the output's corner as the place has; the compositor counts it from
  // the corner of the area the panels leave, as a window manager's work area is.
  if (anchor_ == LayerAnchor::kTopLeft)
    SetMargins(Margins{kept.x - lastArea_.x, kept.y - lastArea_.y});
  else
    SetMargins(Margins{lastArea_.x + lastArea_.width - (kept.x + size.x),
                       lastArea_.y + lastArea_.height - (kept.y + size.y)});
  return kept;
}

Point LayerSurface::Where(Point place, Point size) const {
  if (!output_) return place;
  const GdkRectangle area = OutputArea();
  const Point byMargins =
      anchor_ == LayerAnchor::kTopLeft
          ? Point{area.x + margins_.x, area.y + margins_.y}
          : Point{area.x + area.width - margins_.x - size.x,
                  area.y + area.height - margins_.y - size.y};
  return KeptOn(area, byMargins, size);
}

// The output's logical size changed with its scale: the surface keeps its margins, which may now
// reach beyond the output's far edge.
std::optional<Point> LayerSurface::PlaceAfterScaleChange(Point size) {
  if (!output_ || !OutputStillThere() || orphaned_) return std::nullopt;
  const Point where = Where(Point{}, size);
  return Place(where, size, std::nullopt);
}

void LayerSurface::SetOutline(const Outline& outline) {
  if (outline == outline_ && outlineId_ != 0) return;  // the input region stands
  outline_ = outline;
  static unsigned outlines = 0;
  outlineId_ = ++outlines;
  ApplyOutline();
}

void LayerSurface::ApplyOutline() {
  if (outline_.empty() || !gtk_widget_get_window(GTK_WIDGET(window_))) return;
  // GTK keeps a copy, and gives it to each new surface of the window.
  gtk_widget_input_shape_combine_region(GTK_WIDGET(window_), RegionOf(outline_).get());
}

void LayerSurface::SetTopMost(bool topMost) {
  if (anchor_ == LayerAnchor::kTopLeft) return;  // the hint's layer is above all others
  gtk_layer_set_layer(window_, topMost ? GTK_LAYER_SHELL_LAYER_TOP : GTK_LAYER_SHELL_LAYER_BOTTOM);
}

void LayerSurface::Invalidate() {
  gtk_widget_queue_draw(GTK_WIDGET(window_));
}

void LayerSurface::Update() {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_));
  if (!gdk || !gtk_widget_get_mapped(GTK_WIDGET(window_))) return;
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gdk_window_process_updates(gdk, TRUE);
  G_GNUC_END_IGNORE_DEPRECATIONS
}

void LayerSurface::Draw(cairo_t* cr, const PaintFunction& paint) {
  GtkWidget* widget = GTK_WIDGET(window_);
  LayerCanvas canvas(
      cr, outline_, outlineId_,
      Point{gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget)});
  paint(canvas);
}

Point LayerSurface::ScreenPoint(Point place, double x, double y, double, double) const {
  const Point local = FlooredPoint(x, y);
  return Point{place.x + local.x, place.y + local.y};
}

bool LayerSurface::TakesCloseRequest(bool visible) {
  // Layer surfaces have no caption to close them by: the request is the compositor's.
  if (!visible) return true;
  gtk_widget_hide(GTK_WIDGET(window_));
  // The output is gone or going (GDK may still list it): the surface is made again on another,
  // the primary where that is another; the program hears of the new monitors and puts the tree
  // in its corner there.
  // Until then it counts as standing where it stood, on no output.
  if (GdkMonitor* other = AnotherOutputThan(output_.get())) gtk_layer_set_monitor(window_, other);
  orphaned_ = true;
  if (!showAgain_) showAgain_.Set(g_idle_add(&ShowAgain, this));
  return true;
}

gboolean LayerSurface::ShowAgain(gpointer data) {
  auto* self = static_cast<LayerSurface*>(data);
  self->showAgain_.Forget();  // GLib removes the source as this returns
  gtk_widget_show(GTK_WIDGET(self->window_));
  self->ApplyOutline();
  return G_SOURCE_REMOVE;
}

uintptr_t LayerSurface::Handle() const {
  return reinterpret_cast<uintptr_t>(gtk_widget_get_window(GTK_WIDGET(window_)));
}

}  // namespace forms::gtk
