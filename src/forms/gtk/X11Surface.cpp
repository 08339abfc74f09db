#include "forms/gtk/X11Surface.h"

#include <cairo-xlib.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "forms/gtk/WindowCanvas.h"
#include "forms/gtk/WindowRegion.h"

namespace forms::gtk {

X11Surface::X11Surface(WindowKind kind, bool paintsBackground, GtkWindow* window,
                       PaintFunction paint)
    : kind_(kind),
      paintsBackground_(paintsBackground),
      window_(window),
      paint_(std::move(paint)),
      directPaint_([this] { PaintDirectNow(); }) {
  // A hint is a popup the window manager never sees: above everything, never activated.
  if (kind == WindowKind::Hint) gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_TOOLTIP);
}

X11Surface::~X11Surface() = default;

void X11Surface::Realized(Point clientSize) {
  // A window with a caption is placed by its outer rectangle: learn the frame's size now.  The
  // window manager sizes the frame by the window's hints (a fixed size: no resize handle), which
  // GTK would only set as it shows the window.
  if (kind_ != WindowKind::Dialog) return;
  GdkGeometry fixed{};
  fixed.min_width = fixed.max_width = std::max(clientSize.x, 1);
  fixed.min_height = fixed.max_height = std::max(clientSize.y, 1);
  gdk_window_set_geometry_hints(gtk_widget_get_window(Widget()), &fixed,
                                static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
  if (std::optional<FrameInsets> frame = RequestFrameExtents(Widget())) knownInsets_ = *frame;
}

Point X11Surface::Place(Point topLeft, Point size, std::optional<Point>) {
  size_ = size;
  gtk_window_move(window_, topLeft.x, topLeft.y);
  return topLeft;
}

void X11Surface::BeforeShow(Point topLeft) {
  gtk_window_move(window_, topLeft.x, topLeft.y);  // shown again: back where it was
}

// A window that covers every pixel itself is painted as it is mapped: the first frame goes to the
// X server in the same flush as the map, instead of waiting for the rest of the program's start
// and for the loop to hear the expose (which still repaints it, as it does a window whose map a
// window manager holds back until the frame is ready).
void X11Surface::Shown() {
  if (PaintsDirectly()) PaintDirectNow();
}

void X11Surface::SetOutline(const Outline& outline) {
  outline_ = outline;
  ApplyOutline();
}

void X11Surface::ApplyOutline() {
  GdkWindow* gdk = gtk_widget_get_window(Widget());
  if (outline_.empty() || !gdk) return;
  ShapeXWindow(gdk, outline_);
}

void X11Surface::SetTopMost(bool topMost) {
  gtk_window_set_keep_above(window_, topMost ? TRUE : FALSE);
  // A hint is above everything the moment it is mapped; raising it keeps it there.
  if (topMost && kind_ == WindowKind::Hint) {
    if (GdkWindow* gdk = gtk_widget_get_window(Widget())) gdk_window_raise(gdk);
  }
}

bool X11Surface::PaintsDirectly() const {
  return !paintsBackground_ && gtk_widget_get_mapped(Widget());
}

void X11Surface::Invalidate() {
  if (!PaintsDirectly()) {
    gtk_widget_queue_draw(Widget());
    return;
  }
  // Later, as a queued redraw would be, so that several changes in one handler paint once.
  directPaint_.Request();
}

void X11Surface::PaintDirectNow() {
  directPaint_.Cancel();
  GdkWindow* gdk = gtk_widget_get_window(Widget());
  if (!gdk || !gtk_widget_get_mapped(Widget())) return;  // mapping it again exposes it anyway
  // The X window is N device pixels to each of the handler's: the surface says so to cairo,
  // and the canvas to whatever it copies onto the window directly.
  const int scale = gdk_window_get_scale_factor(gdk);
  const int width = std::max(size_.x, 1) * scale, height = std::max(size_.y, 1) * scale;
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_window_get_display(gdk));
  if (windowSurface_ && surfaceScale_ != scale) windowSurface_.reset();
  if (!windowSurface_) {
    windowSurface_.reset(cairo_xlib_surface_create(display, gdk_x11_window_get_xid(gdk),
                                                   GDK_VISUAL_XVISUAL(gdk_window_get_visual(gdk)),
                                                   width, height));
    cairo_surface_set_device_scale(windowSurface_.get(), scale, scale);
    surfaceScale_ = scale;
  } else {
    cairo_xlib_surface_set_size(windowSurface_.get(), width, height);
  }
  {
    WindowCanvas canvas(windowSurface_.get());
    paint_(canvas);
  }
  XFlush(display);
}

void X11Surface::Update() {
  if (directPaint_.Pending()) {
    PaintDirectNow();
    return;
  }
  PaintQueuedDrawingNow(window_);
}

Point X11Surface::ScreenPoint(Point, double, double, double xRoot, double yRoot) const {
  return Point{static_cast<int>(std::floor(xRoot)), static_cast<int>(std::floor(yRoot))};
}

// GDK has resized the X window where it stands on the screen, which in logical pixels is another
// place now.
std::optional<Point> X11Surface::PlaceAfterScaleChange(Point) {
  GdkWindow* gdk = gtk_widget_get_window(Widget());
  if (!gdk || !gtk_widget_get_mapped(Widget())) return std::nullopt;
  int x = 0, y = 0;
  gdk_window_get_root_origin(gdk, &x, &y);  // the frame's corner, as the place counts it
  return Point{x, y};
}

FrameInsets X11Surface::Frame() const {
  return kind_ == WindowKind::Dialog ? knownInsets_ : FrameInsets{};
}

void X11Surface::Configured() {
  if (kind_ != WindowKind::Dialog) return;
  if (std::optional<FrameInsets> frame = FrameInsetsNow(Widget())) knownInsets_ = *frame;
}

uintptr_t X11Surface::Handle() const {
  GdkWindow* gdk = gtk_widget_get_window(Widget());
  return gdk ? static_cast<uintptr_t>(gdk_x11_window_get_xid(gdk)) : 0;
}

}  // namespace forms::gtk
