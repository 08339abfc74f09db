#include "esplay/device_wait.h"

namespace esplay {

DeviceWait::AfterFailedStart DeviceWait::FailedStart(Clock::time_point now) {
  AfterFailedStart after;
  after.waitBegins = !waiting_ && !gaveUp_;
  waiting_ = true;
  if (gaveUp_) return after;
  // Every failed start is at the same place, the track's beginning: the rule's pauses grow.
  const Clock::duration pause = retry_.PauseAfterFailure(now, 0);
  if (retry_.GaveUp(now)) {
    gaveUp_ = true;
    after.waitedInVain = true;
    return after;
  }
  after.pause = pause;
  return after;
}

}  // namespace esplay
