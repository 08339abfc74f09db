// Noticing a device that has stopped taking data: its position has not moved for a while although
// it holds sound still to be played. The outputs check while they wait on the device; the
// playback thread answers the stall by opening a new device.
#pragma once

#include <chrono>
#include <cstdint>

#include "engine/engine_error.h"

namespace elamp {

// Raised by Output::Write and Output::Drain when the device has stalled, with how much of what
// it was given it has not played: the music goes on from there.
class OutputStalled : public EngineError {
 public:
  explicit OutputStalled(int64_t framesNotPlayed)
      : EngineError(ES_ERR_OUTPUT, "the device stood still while it held sound"),
        framesNotPlayed_(framesNotPlayed) {}
  int64_t FramesNotPlayed() const { return framesNotPlayed_; }

 private:
  int64_t framesNotPlayed_;
};

class StallWatch {
 public:
  // Longer than any pause a healthy device takes between two moves of its position.
  static constexpr std::chrono::milliseconds kLimit{2000};

  // From now on, as if the position had just moved (a new device, a discard, a resume).
  void Restart() {
    since_ = Clock::now();
    watching_ = false;
  }
  // Something else showed progress (a block finished, say).
  void Moved() { since_ = Clock::now(); }
  // Called while waiting for the device, with its position in any unit that grows as it plays;
  // true when that has not changed for kLimit.
  bool Stalled(int64_t position) {
    if (!watching_ || position != last_) {
      watching_ = true;
      last_ = position;
      since_ = Clock::now();
      return false;
    }
    return Clock::now() - since_ >= kLimit;
  }

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point since_ = Clock::now();
  int64_t last_ = 0;
  bool watching_ = false;
};

}  // namespace elamp
