// Message-loop timers as GLib sources of the main context (TickSource): their ticks arrive on the
// GUI thread in whichever loop runs (the message loop or a modal one).
#pragma once

#include <glib.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "forms/Backend.h"
#include "forms/gtk/GtkHandles.h"

namespace forms::gtk {

class Timers {
 public:
  Timers() = default;
  ~Timers() = default;  // stops every timer still running
  Timers(const Timers&) = delete;
  Timers& operator=(const Timers&) = delete;

  TimerId Start(unsigned intervalMs, std::function<void()> onTick);
  void Stop(TimerId id);
  int Running() const { return static_cast<int>(timers_.size()); }

 private:
  struct Timer {
    UniqueSource source;
    std::function<void()> onTick;
  };
  static int OnTimeout(void* data);
  TimerId NextFreeId();

  TimerId lastId_ = 0;
  std::map<TimerId, std::unique_ptr<Timer>> timers_;
};

}  // namespace forms::gtk
