#include "forms/gtk/WorkAreaWatch.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <utility>

#include "forms/ExceptionShield.h"

namespace forms::gtk {

WorkAreaWatch::WorkAreaWatch(std::function<void()> onChange)
    : onChange_(std::move(onChange)), screen_(gdk_screen_get_default()) {
  sizeChanged_ = SignalConnection(
      screen_, g_signal_connect(screen_, "size-changed", G_CALLBACK(&OnScreenChanged), this));
  monitorsChanged_ = SignalConnection(
      screen_, g_signal_connect(screen_, "monitors-changed", G_CALLBACK(&OnScreenChanged), this));

  // A monitor plugged in or taken away (on Wayland an output; the screen's signal may not come).
  GdkDisplay* display = gdk_screen_get_display(screen_);
  monitorAdded_ = SignalConnection(
      display, g_signal_connect(display, "monitor-added", G_CALLBACK(&OnMonitorChanged), this));
  monitorRemoved_ = SignalConnection(
      display, g_signal_connect(display, "monitor-removed", G_CALLBACK(&OnMonitorChanged), this));
  if (!GDK_IS_X11_DISPLAY(display)) return;
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  GdkWindow* root = gdk_screen_get_root_window(screen_);
  const Window xroot = GDK_WINDOW_XID(root);
  workAreaAtom_ = gdk_x11_get_xatom_by_name_for_display(display, "_NET_WORKAREA");
  // The work area GDK reports is the current workspace's.
  currentDesktopAtom_ = gdk_x11_get_xatom_by_name_for_display(display, "_NET_CURRENT_DESKTOP");
  // Added to what GDK already selects on the root window (the settings, the window manager's
  // check window): a mask set through GDK would replace those.
  XWindowAttributes attributes{};
  XGetWindowAttributes(xdisplay, xroot, &attributes);
  XSelectInput(xdisplay, xroot, attributes.your_event_mask | PropertyChangeMask);
  rootFilter_.emplace(root, &OnRootEvent, this);
}

GdkFilterReturn WorkAreaWatch::OnRootEvent(GdkXEvent* xevent, GdkEvent*, gpointer self) {
  auto* watch = static_cast<WorkAreaWatch*>(self);
  const auto* event = static_cast<const XEvent*>(xevent);
  if (event->type == PropertyNotify && (event->xproperty.atom == watch->workAreaAtom_ ||
                                        event->xproperty.atom == watch->currentDesktopAtom_))
    watch->Schedule();
  return GDK_FILTER_CONTINUE;  // GDK keeps its own use of the root window's events
}

void WorkAreaWatch::OnScreenChanged(GdkScreen*, gpointer self) {
  static_cast<WorkAreaWatch*>(self)->Schedule();
}

void WorkAreaWatch::OnMonitorChanged(GdkDisplay*, GdkMonitor*, gpointer self) {
  static_cast<WorkAreaWatch*>(self)->Schedule();
}

void WorkAreaWatch::Schedule() {
  if (!pending_) pending_.Set(g_idle_add(&Deliver, this));
}

gboolean WorkAreaWatch::Deliver(gpointer self) {
  auto* watch = static_cast<WorkAreaWatch*>(self);
  watch->pending_.Forget();  // GLib removes the source as this returns
  // A copy: the listener may replace this watch while it runs.
  const std::function<void()> onChange = watch->onChange_;
  Shielded([&] { onChange(); });
  return G_SOURCE_REMOVE;
}

}  // namespace forms::gtk
