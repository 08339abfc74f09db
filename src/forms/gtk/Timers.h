// Message-loop timers as GLib sources of the main context (TickSource): their ticks arrive on the
// GUI thread in whichever loop runs (the message loop or a modal one).
#pragma once

#include <glib.h>

#include <functional>
#include <map>
#include <memory>

#include "forms/Backend.h"
#include "forms/TimerIds.h"
#include "forms/gtk/GtkHandles.h"

namespace forms::gtk {

class Timers {
 public:
  // `afterEachTick` runs after every tick's handler, in the same turn of the loop: the backend
  // paints there what the handler changed.
  explicit Timers(std::function<void()> afterEachTick = {});
  ~Timers() = default;  // stops every timer still running
  Timers(const Timers&) = delete;
  Timers& operator=(const Timers&) = delete;

  TimerId Start(unsigned intervalMs, std::function<void()> onTick);
  void Stop(TimerId id);

 private:
  struct Timer {
    UniqueSource source;
    std::function<void()> onTick;
    Timers* timers;
  };
  static int OnTimeout(void* data);

  std::function<void()> afterEachTick_;
  TimerIds ids_;
  std::map<TimerId, std::unique_ptr<Timer>> timers_;
};

}  // namespace forms::gtk
