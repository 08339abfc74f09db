// A repaint outside GTK's frame clock, asked for now and run soon: at the end of the timer tick
// that asked (RunPending, which the backend's timers call as a tick returns), else in an idle
// turn of the loop at the redraw's priority.  However often it is asked for before it runs, it
// runs once, as a queued redraw would.
#pragma once

#include <functional>
#include <utility>

#include "forms/gtk/GtkHandles.h"

namespace forms::gtk {

class DirectPaint {
 public:
  explicit DirectPaint(std::function<void()> paint) : paint_(std::move(paint)) {}
  ~DirectPaint() { Cancel(); }
  DirectPaint(const DirectPaint&) = delete;
  DirectPaint& operator=(const DirectPaint&) = delete;

  void Request();
  void Cancel();
  bool Pending() const { return static_cast<bool>(idle_); }
  // Paints now if a repaint is pending.
  void RunNow();

  // Runs the repaints asked for so far, in the order they were asked for.
  static void RunPending();

 private:
  static gboolean OnIdle(gpointer self);

  std::function<void()> paint_;
  SourceId idle_;
};

}  // namespace forms::gtk
