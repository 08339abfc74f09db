#include "forms/gtk/GtkWindowPeer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <utility>
#include <vector>

#include "forms/ExceptionShield.h"
#include "forms/Text.h"
#include "forms/gtk/KeyCodes.h"
#include "forms/gtk/MainLoop.h"
#include "forms/gtk/WindowRegion.h"
#include "forms/gtk/X11Surface.h"

namespace forms::gtk {

struct GtkWindowPeer::Drag {
  const std::function<void(Point)>& onMove;
  bool ended = false;
  std::optional<Point> release;
};

namespace {

TShiftState ShiftOf(guint state) {
  return TShiftState{(state & GDK_SHIFT_MASK) != 0, (state & GDK_CONTROL_MASK) != 0,
                     (state & GDK_MOD1_MASK) != 0};
}

std::optional<TMouseButton> ButtonOf(guint button) {
  switch (button) {
    case GDK_BUTTON_PRIMARY:
      return TMouseButton::mbLeft;
    case GDK_BUTTON_MIDDLE:
      return TMouseButton::mbMiddle;
    case GDK_BUTTON_SECONDARY:
      return TMouseButton::mbRight;
    default:
      return std::nullopt;  // wheel and extra buttons: the layer has no word for them
  }
}

// GTK's own defaults for the double-click settings, which the desktop's settings then replace.
constexpr gint kDefaultDoubleClickMs = 400;
constexpr gint kDefaultDoubleClickDistance = 5;  // pixels

Point FlooredPoint(double x, double y) {
  return Point{static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))};
}

GtkWindowPeer* PeerOf(WindowPeer* owner) {
  return dynamic_cast<GtkWindowPeer*>(owner);
}

}  // namespace

GtkWindowPeer::GtkWindowPeer(const WindowParams& params, WindowListener& listener)
    : params_(params), listener_(listener) {
  // Hints are popups the window manager never sees: above everything, never activated, no
  // taskbar entry.  Every other window is managed.  With layer shell the tree and its hint are
  // layer surfaces, which are made from toplevels.
  window_ = OwnedToplevel(gtk_window_new(params.kind == WindowKind::Hint &&
                                                 !IsLayerSurfaceKind(params.kind)
                                             ? GTK_WINDOW_POPUP
                                             : GTK_WINDOW_TOPLEVEL));
  if (!Widget()) throw std::runtime_error("Cannot create window");
  GtkWindow* window = Window();
  gtk_window_set_title(window, ToUtf8(params.caption).c_str());
  gtk_widget_set_app_paintable(Widget(), TRUE);
  gtk_window_set_resizable(window, FALSE);
  switch (params.kind) {
    case WindowKind::Application:
      break;  // never mapped: it only answers for the program as a whole
    case WindowKind::Ornament:
      gtk_window_set_decorated(window, FALSE);
      break;
    case WindowKind::Dialog:
      gtk_window_set_deletable(window, FALSE);  // a caption without a system menu
      gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);
      break;
    case WindowKind::Hint:
      gtk_window_set_accept_focus(window, FALSE);
      break;
  }
  surface_ = MakeWindowSurface(params.kind, params.paintsBackground, window,
                               [this](Canvas& canvas) { Paint(canvas); });
  // The ornament belongs to the desktop, not to one workspace: like a dock or a sticky note it
  // is on every workspace (and above there too).  The other windows stay where they were opened.
  if (params.kind == WindowKind::Ornament) gtk_window_stick(window);
  if (params.kind != WindowKind::Application) {
    // The program's windows are owned by its application window, which carries the program's
    // only taskbar entry: they show none of their own, and no pager entry either.
    gtk_window_set_skip_taskbar_hint(window, TRUE);
    gtk_window_set_skip_pager_hint(window, TRUE);
  }
  if (GtkWindowPeer* owner = PeerOf(params.owner);
      owner && owner->Kind() != WindowKind::Application)
    gtk_window_set_transient_for(window, owner->Window());

  gtk_widget_add_events(Widget(), GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                      GDK_POINTER_MOTION_MASK | GDK_LEAVE_NOTIFY_MASK |
                                      GDK_ENTER_NOTIFY_MASK | GDK_KEY_PRESS_MASK |
                                      GDK_STRUCTURE_MASK);
  // What the window hears: each signal to its handler below.
  const struct {
    const char* signal;
    GCallback handler;
  } kHandlers[] = {
      {"draw", G_CALLBACK(OnDraw)},
      {"button-press-event", G_CALLBACK(OnButtonPress)},
      {"button-release-event", G_CALLBACK(OnButtonRelease)},
      {"motion-notify-event", G_CALLBACK(OnMotion)},
      {"leave-notify-event", G_CALLBACK(OnLeave)},
      {"key-press-event", G_CALLBACK(OnKeyPress)},
      {"delete-event", G_CALLBACK(OnDelete)},
      {"grab-broken-event", G_CALLBACK(OnGrabBroken)},
      {"configure-event", G_CALLBACK(OnConfigure)},
      {"notify::is-active", G_CALLBACK(OnActiveChanged)},
      {"realize", G_CALLBACK(OnRealize)},
      {"notify::scale-factor", G_CALLBACK(OnScaleChanged)},
  };
  for (const auto& [signal, handler] : kHandlers) g_signal_connect(Widget(), signal, handler, this);

  position_ = Point{params.bounds.left, params.bounds.top};
  client_ = Point{params.bounds.Width(), params.bounds.Height()};
  if (params.kind == WindowKind::Dialog && params.clientWidth > 0 && params.clientHeight > 0)
    client_ = Point{params.clientWidth, params.clientHeight};
  ApplyPositionAndSize();
  gtk_widget_realize(Widget());
  surface_->Realized(client_);
}

GtkWindowPeer::~GtkWindowPeer() {
  *alive_ = false;
  surface_.reset();  // no repaint of its own may come now
  // GTK's destroy still emits signals: none of them reaches this half-gone peer.
  g_signal_handlers_disconnect_by_data(Widget(), this);
}

void GtkWindowPeer::ApplyPositionAndSize(std::optional<Point> pointer) {
  GtkWindow* window = Window();
  const int width = client_.x > 0 ? client_.x : 1;  // X has no empty windows
  const int height = client_.y > 0 ? client_.y : 1;
  // A fixed size: the request is the size, and the window manager offers no resizing.
  gtk_widget_set_size_request(Widget(), width, height);
  gtk_window_resize(window, width, height);
  position_ = surface_->Place(position_, Point{width, height}, pointer);
}

void GtkWindowPeer::SetCaption(const std::wstring& text) {
  gtk_window_set_title(Window(), ToUtf8(text).c_str());
}

std::wstring GtkWindowPeer::Caption() const {
  const char* title = gtk_window_get_title(Window());
  return title ? FromUtf8(title) : std::wstring();
}

GtkWindowPeer::Insets GtkWindowPeer::FrameSize() const {
  return surface_->Frame();
}

void GtkWindowPeer::SetBounds(const Rect& r) {
  const Insets frame = FrameSize();
  position_ = Point{r.left, r.top};
  client_ = Point{r.Width() - frame.left - frame.right, r.Height() - frame.top - frame.bottom};
  ApplyPositionAndSize();
}

Point GtkWindowPeer::Position() const {
  return surface_->Where(position_, Point{std::max(client_.x, 1), std::max(client_.y, 1)});
}

Rect GtkWindowPeer::Bounds() const {
  const Insets frame = FrameSize();
  const Point at = Position();
  return Rect::FromSize(at.x, at.y, client_.x + frame.left + frame.right,
                        client_.y + frame.top + frame.bottom);
}

Point GtkWindowPeer::ClientSize() const {
  return client_;
}

void GtkWindowPeer::SetClientSize(int width, int height) {
  client_ = Point{width, height};
  ApplyPositionAndSize();
}

void GtkWindowPeer::Show(bool activate) {
  if (params_.kind == WindowKind::Application) {
    shown_ = true;
    return;
  }
  // A hint must never take the activation from the window under the pointer.
  const bool activates = activate && params_.kind != WindowKind::Hint;
  GtkWindow* window = Window();
  gtk_window_set_focus_on_map(window, activates ? TRUE : FALSE);
  if (!gtk_widget_get_visible(Widget())) {
    surface_->BeforeShow(position_);  // shown again: back here
    gtk_widget_show(Widget());
    surface_->Shown();
  }
  if (activates) gtk_window_present(window);
}

void GtkWindowPeer::Hide() {
  if (params_.kind == WindowKind::Application) {
    shown_ = false;
    return;
  }
  gtk_widget_hide(Widget());
}

bool GtkWindowPeer::IsVisible() const {
  if (params_.kind == WindowKind::Application) return shown_;
  return gtk_widget_get_visible(Widget()) != FALSE;
}

bool GtkWindowPeer::IsActive() const {
  return gtk_window_is_active(Window()) != FALSE;
}

void GtkWindowPeer::SetRegionData(std::span<const uint8_t> blob) {
  std::optional<Outline> outline = OutlineFromBlob(blob);
  if (!outline) return;
  surface_->SetOutline(*outline);
  gtk_widget_queue_draw(Widget());
}

void GtkWindowPeer::SetTopMost(bool topMost) {
  surface_->SetTopMost(topMost);
}

void GtkWindowPeer::MoveNoActivate(Point topLeft) {
  position_ = topLeft;
  ApplyPositionAndSize(std::exchange(dragEnd_, std::nullopt));
  if (!IsVisible()) Show(false);
}

void GtkWindowPeer::Invalidate() {
  surface_->Invalidate();
}

void GtkWindowPeer::Update() {
  surface_->Update();
}

void GtkWindowPeer::SetCursorArrow() {
  GdkWindow* gdk = gtk_widget_get_window(Widget());
  if (!gdk) return;
  const GObjectRef<GdkCursor> arrow(
      gdk_cursor_new_for_display(gdk_window_get_display(gdk), GDK_LEFT_PTR));
  gdk_window_set_cursor(gdk, arrow.get());  // the window holds a reference of its own
}

std::optional<Point> GtkWindowPeer::TrackLeftButtonDrag(const std::function<void(Point)>& onMove) {
  GdkWindow* gdk = gtk_widget_get_window(Widget());
  if (!gdk) return std::nullopt;
  const std::shared_ptr<bool> alive = alive_;
  Drag drag{onMove, false, std::nullopt};
  drag_ = &drag;
  // The press already holds the pointer (X's implicit grab); the explicit grab makes a lost
  // capture visible as a broken grab, as when another program takes the pointer.
  GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(gdk));
  const bool grabbed = gdk_seat_grab(seat, gdk, GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE, nullptr,
                                     nullptr, nullptr, nullptr) == GDK_GRAB_SUCCESS;
  RunNestedLoopUntil([&] { return !*alive || drag.ended; });
  if (!*alive) return std::nullopt;  // the window went away under the drag
  drag_ = nullptr;
  if (grabbed) gdk_seat_ungrab(seat);
  dragEnd_ = drag.release;  // the window is put on the output under it
  return drag.release;
}

void GtkWindowPeer::TrackMouseLeave() {
  trackingLeave_ = true;
}

uintptr_t GtkWindowPeer::Handle() const {
  return surface_->Handle();
}

Point GtkWindowPeer::ScreenPoint(double x, double y, double xRoot, double yRoot) const {
  return surface_->ScreenPoint(Position(), x, y, xRoot, yRoot);
}

bool GtkWindowPeer::IsDoubleClick(const GdkEventButton& event) {
  GtkSettings* settings = gtk_widget_get_settings(Widget());
  gint doubleClickTime = kDefaultDoubleClickMs, doubleClickDistance = kDefaultDoubleClickDistance;
  g_object_get(settings, "gtk-double-click-time", &doubleClickTime, "gtk-double-click-distance",
               &doubleClickDistance, nullptr);
  const bool second = params_.doubleClicks && lastPress_.button == event.button &&
                      event.time - lastPress_.time <= static_cast<guint32>(doubleClickTime) &&
                      std::abs(event.x_root - lastPress_.x) <= doubleClickDistance &&
                      std::abs(event.y_root - lastPress_.y) <= doubleClickDistance;
  // A third press starts a new pair, as the system's double-clicks do.
  if (second)
    lastPress_ = LastPress{};
  else
    lastPress_ = LastPress{event.button, event.time, event.x_root, event.y_root};
  return second;
}

// --- what the window hears ------------------------------------------------------------------

gboolean GtkWindowPeer::OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
  auto* self = static_cast<GtkWindowPeer*>(data);
  self->surface_->Draw(cr, [self](Canvas& canvas) { self->Paint(canvas); });
  return TRUE;
}

void GtkWindowPeer::Paint(Canvas& canvas) {
  Shielded([&] {
    // The window's background first, unless the handler covers every pixel itself.
    if (params_.paintsBackground)
      canvas.FillRect(Rect{0, 0, client_.x, client_.y}, params_.background);
    listener_.OnPaint(canvas);
  });
}

gboolean GtkWindowPeer::OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer data) {
  auto* self = static_cast<GtkWindowPeer*>(data);
  // GDK reports a double-click as an extra event after the second press; the layer hears the
  // second press itself as the double-click instead (IsDoubleClick), as the system sends it.
  if (event->type != GDK_BUTTON_PRESS) return TRUE;
  const std::optional<TMouseButton> button = ButtonOf(event->button);
  if (!button) return FALSE;
  const Point client = FlooredPoint(event->x, event->y);
  const Point screen = self->ScreenPoint(event->x, event->y, event->x_root, event->y_root);
  const bool doubleClick = self->IsDoubleClick(*event);
  Shielded([&] {
    if (doubleClick)
      self->listener_.OnDoubleClick(*button, client, screen);
    else
      self->listener_.OnMouseDown(*button, ShiftOf(event->state), client, screen);
  });
  return TRUE;
}

gboolean GtkWindowPeer::OnButtonRelease(GtkWidget*, GdkEventButton* event, gpointer data) {
  auto* self = static_cast<GtkWindowPeer*>(data);
  const std::optional<TMouseButton> button = ButtonOf(event->button);
  if (!button) return FALSE;
  const Point client = FlooredPoint(event->x, event->y);
  const Point screen = self->ScreenPoint(event->x, event->y, event->x_root, event->y_root);
  if (self->drag_ && event->button == GDK_BUTTON_PRIMARY) {
    self->drag_->release = screen;
    self->drag_->ended = true;
  }
  // The release is heard as usual, also when it ends a drag.
  Shielded([&] { self->listener_.OnMouseUp(*button, ShiftOf(event->state), client, screen); });
  return TRUE;
}

gboolean GtkWindowPeer::OnMotion(GtkWidget*, GdkEventMotion* event, gpointer data) {
  auto* self = static_cast<GtkWindowPeer*>(data);
  const Point screen = self->ScreenPoint(event->x, event->y, event->x_root, event->y_root);
  if (Drag* drag = self->drag_) {
    Shielded([&] { drag->onMove(screen); });
    return TRUE;
  }
  const Point client = FlooredPoint(event->x, event->y);
  Shielded([&] { self->listener_.OnMouseMove(ShiftOf(event->state), client, screen); });
  return TRUE;
}

gboolean GtkWindowPeer::OnLeave(GtkWidget*, GdkEventCrossing* event, gpointer data) {
  auto* self = static_cast<GtkWindowPeer*>(data);
  // Only the pointer really leaving counts, not a grab taken or a child window entered.
  if (event->mode != GDK_CROSSING_NORMAL || event->detail == GDK_NOTIFY_INFERIOR) return FALSE;
  if (!self->trackingLeave_) return FALSE;
  self->trackingLeave_ = false;  // heard once per request, as the system reports it
  Shielded([&] { self->listener_.OnMouseLeave(); });
  return FALSE;
}

gboolean GtkWindowPeer::OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
  auto* self = static_cast<GtkWindowPeer*>(data);
  const int key = VirtualKeyOf(event->keyval);
  if (key == 0) return FALSE;
  Shielded([&] { self->listener_.OnKeyDown(key, ShiftOf(event->state)); });
  return TRUE;
}

gboolean GtkWindowPeer::OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<GtkWindowPeer*>(data);
  if (self->surface_->TakesCloseRequest(self->IsVisible())) return TRUE;
  // Never GTK's own destroy: the listener decides whether and how the window goes.
  Shielded([&] { self->listener_.OnCloseRequest(); });
  return TRUE;
}

gboolean GtkWindowPeer::OnGrabBroken(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<GtkWindowPeer*>(data);
  if (self->drag_) self->drag_->ended = true;  // the capture is lost: no release position
  return FALSE;
}

gboolean GtkWindowPeer::OnConfigure(GtkWidget*, GdkEventConfigure*, gpointer data) {
  static_cast<GtkWindowPeer*>(data)->surface_->Configured();
  return FALSE;
}

void GtkWindowPeer::OnActiveChanged(GObject*, GParamSpec*, gpointer data) {
  auto* self = static_cast<GtkWindowPeer*>(data);
  const bool active = gtk_window_is_active(self->Window()) != FALSE;
  Shielded([&] { self->listener_.OnActivate(active); });
}

void GtkWindowPeer::OnRealize(GtkWidget*, gpointer data) {
  static_cast<GtkWindowPeer*>(data)->SetCursorArrow();
}

// The desktop's scale changed while the program runs (its XSETTINGS, or the output's scale on
// Wayland): the window stands where it stood on the screen, which in logical pixels may be another
// place now.  The place is learnt again (a drag starts from it, a window shown again comes back
// to it), and the outline and the repaint follow the scale.
void GtkWindowPeer::OnScaleChanged(GObject*, GParamSpec*, gpointer data) {
  auto* self = static_cast<GtkWindowPeer*>(data);
  if (gtk_widget_get_mapped(self->Widget()))
    if (std::optional<Point> place = self->surface_->PlaceAfterScaleChange(self->client_))
      self->position_ = *place;
  self->surface_->ApplyOutline();
  self->Invalidate();
}

}  // namespace forms::gtk
