// How esplay waits for a sound device that a track cannot have at its start: a sound server that
// restarts between two files of a queue, or during the open of one, or one that is not up yet.
// The engine itself waits for a device lost in mid-track (and keeps the track's place); a device
// that fails at the start it reports at once, so that a program can say so to its user. esplay
// plays a queue unattended, so it waits for one by the engine's own rule (elamp::DeviceRetry):
// a try at once, then pauses growing from a quarter of a second to four seconds, until no device
// has played for two minutes. The wait goes on across files: once it has given up, each later
// file whose device cannot be had is reported at once, until a track plays again.
#pragma once

#include <optional>

#include "engine/device_retry.h"

namespace esplay {

class DeviceWait {
 public:
  using Clock = elamp::DeviceRetry::Clock;

  // What a track that could not begin on its sound device comes to.
  struct AfterFailedStart {
    std::optional<Clock::duration> pause;  // try again after this; nothing: report the failure
    bool waitBegins = false;               // the first failure of this wait: say that it waits
    bool waitedInVain = false;             // the rule has just given up: say how long it waited
  };
  AfterFailedStart FailedStart(Clock::time_point now);
  // The engine gave up on a device in mid-track, after the same wait: later starts do not wait
  // again.
  void GaveUp() { gaveUp_ = true; }
  // A track played on a device: the next failure starts a wait of its own.
  void Reached() { *this = {}; }

 private:
  elamp::DeviceRetry retry_;
  bool waiting_ = false;
  bool gaveUp_ = false;
};

}  // namespace esplay
