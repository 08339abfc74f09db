// The ids a backend gives its message-loop timers.  The layer keeps an id for as long as its
// timer runs and stops the timer by it, so an id must never stand for two timers at once.
#pragma once

#include "forms/Backend.h"

namespace forms {

class TimerIds {
 public:
  // `last`: the id given last; a test starts near the end of the count to see it wrap.
  explicit TimerIds(TimerId last = 0) : last_(last) {}

  // The id of a new timer: the one after the id given last, passing over 0 (which means "no
  // timer") and any id still in `running` (the backend's timers by id, a map or a set), also
  // once the count has wrapped.
  template <typename Running>
  TimerId Next(const Running& running) {
    do {
      ++last_;
    } while (last_ == 0 || running.contains(last_));
    return last_;
  }

 private:
  TimerId last_;
};

}  // namespace forms
