// Hears that the primary monitor's work area or the screen may have changed: a panel that
// starts, moves or goes away makes the window manager rewrite the root window's _NET_WORKAREA,
// and a new screen size or monitor layout comes as GdkScreen's "size-changed" and
// "monitors-changed".  GDK 3 reads the work area anew on every gdk_monitor_get_workarea but
// announces no change of it, so the root window's property changes are heard here directly.
#pragma once

#include <gdk/gdk.h>

#include <functional>
#include <optional>

#include "forms/gtk/GtkHandles.h"

namespace forms::gtk {

class WorkAreaWatch {
 public:
  // onChange runs on the GUI thread from the main loop, once for a burst of changes (a panel
  // that maps sets its strut and the window manager then the work area, in separate events).
  explicit WorkAreaWatch(std::function<void()> onChange);
  WorkAreaWatch(const WorkAreaWatch&) = delete;
  WorkAreaWatch& operator=(const WorkAreaWatch&) = delete;

 private:
  static GdkFilterReturn OnRootEvent(GdkXEvent* xevent, GdkEvent*, gpointer self);
  static void OnScreenChanged(GdkScreen*, gpointer self);
  static void OnMonitorChanged(GdkDisplay*, GdkMonitor*, gpointer self);
  static gboolean Deliver(gpointer self);
  void Schedule();

  std::function<void()> onChange_;
  GdkScreen* screen_ = nullptr;
  unsigned long workAreaAtom_ = 0, currentDesktopAtom_ = 0;  // X atoms
  SignalConnection sizeChanged_, monitorsChanged_, monitorAdded_, monitorRemoved_;
  std::optional<WindowFilter> rootFilter_;  // on an X11 display
  SourceId pending_;                        // the idle source that delivers, while one is due
};

}  // namespace forms::gtk
