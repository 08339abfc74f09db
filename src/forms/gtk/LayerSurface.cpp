#include "forms/gtk/LayerSurface.h"

#include <gtk-layer-shell/gtk-layer-shell.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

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
  for (GdkMonitor* monitor : Monitors())
    if (monitor != output) return monitor;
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

LayerSurface::LayerSurface(WindowKind kind, GtkWindow* window, PaintFunction paint)
    : window_(window),
      anchor_(kind == WindowKind::Hint ? LayerAnchor::kTopLeft : LayerAnchor::kBottomRight),
      paint_(std::move(paint)),
      ownBuffers_(kind == WindowKind::Ornament),
      directPaint_([this] { PaintDirectly(); }) {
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
  // GDK destroys the window's Wayland surface as it unmaps it (hidden, or moved to another
  // output, which gtk-layer-shell does by mapping it again): the subsurface goes with it.
  unmapped_ =
      SignalConnection(widget, g_signal_connect(widget, "unmap", G_CALLBACK(OnUnmap), this));
}

LayerSurface::~LayerSurface() = default;

void LayerSurface::OnUnmap(GtkWidget*, gpointer data) {
  auto* self = static_cast<LayerSurface*>(data);
  self->directPaint_.Cancel();  // mapping it again draws it anyway
  self->subsurface_.reset();
  self->shown_.reset();
  self->windowHasDrawing_ = false;
}

bool LayerSurface::OnALiveOutput() const {
  return !orphaned_ && IsListed(output_.get());
}

GdkMonitor* LayerSurface::OutputFor(Point topLeft, Point size,
                                    std::optional<Point> pointer) const {
  if (pointer)
    if (GdkMonitor* under = MonitorAtPoint(*pointer)) return under;
  if (GdkMonitor* under = MonitorAtPoint(Point{topLeft.x + size.x / 2, topLeft.y + size.y / 2}))
    return under;
  if (OnALiveOutput()) return output_.get();
  return PrimaryMonitor();
}

GdkRectangle LayerSurface::OutputArea() const {
  if (OnALiveOutput()) return MonitorGeometry(output_.get());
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
  if (!OnALiveOutput()) return std::nullopt;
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
  GtkWidget* widget = GTK_WIDGET(window_);
  if (subsurface_ && gtk_widget_get_mapped(widget))
    directPaint_.Request();
  else
    gtk_widget_queue_draw(widget);
}

void LayerSurface::PaintDirectly() {
  GtkWidget* widget = GTK_WIDGET(window_);
  if (!gtk_widget_get_mapped(widget)) return;  // mapping it again draws it anyway
  if (ShowPicture(paint_)) {
    // What GTK's frame drew on the window beneath goes with the next one.
    if (windowHasDrawing_) gtk_widget_queue_draw(widget);
    return;
  }
  gtk_widget_queue_draw(widget);  // no one picture: GTK's frame draws it
}

bool LayerSurface::ShowPicture(const PaintFunction& paint) {
  GtkWidget* widget = GTK_WIDGET(window_);
  GdkWindow* gdk = gtk_widget_get_window(widget);
  // Without an outline there is nothing to cut the picture to: GTK's frame draws it whole.
  if (!subsurface_ || !gdk || outline_.empty()) return false;
  PictureCanvas canvas(
      Point{gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget)});
  paint(canvas);
  const std::optional<PictureCanvas::Picture> picture = canvas.OnePicture();
  if (!picture) return false;
  const int scale = gdk_window_get_scale_factor(gdk);
  const std::optional<LayerPictures::Frame> frame =
      pictures_.For(gdk_window_get_display(gdk), *picture, scale, outline_, outlineId_);
  if (!frame) return false;
  if (shown_ && shown_->serial == frame->serial && shown_->scale == scale) return true;
  const imaging::Rect whole{0, 0, frame->buffer->Width(), frame->buffer->Height()};
  std::span<const imaging::Rect> changed(&whole, 1);
  if (shown_ && shown_->scale == scale) changed = pictures_.Changed(shown_->serial, *frame);
  subsurface_->Show(*frame->buffer, scale, changed);
  shown_ = Shown{frame->serial, scale};
  return true;
}

void LayerSurface::Update() {
  if (directPaint_.Pending()) {
    directPaint_.RunNow();
    return;
  }
  PaintQueuedDrawingNow(window_);
}

void LayerSurface::Draw(cairo_t* cr, const PaintFunction& paint) {
  GtkWidget* widget = GTK_WIDGET(window_);
  // Mapped now, with a Wayland surface of its own, which this frame commits: the subsurface made
  // now is mapped with it.
  if (ownBuffers_ && !subsurface_) subsurface_ = Subsurface::Make(gtk_widget_get_window(widget));
  if (ShowPicture(paint)) {
    const SavedCairoState clearing(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_paint(cr);
    windowHasDrawing_ = false;
    return;
  }
  // Drawn on the window instead (so the paint handler runs a second time, which only a paint
  // that is no one picture costs): the subsurface shows nothing from this frame on.
  if (subsurface_ && shown_) {
    subsurface_->HideWithTheWindowsNextFrame();
    shown_.reset();
  }
  windowHasDrawing_ = true;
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
