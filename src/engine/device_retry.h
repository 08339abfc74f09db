// How long and how often the playback thread tries to reach a device again after the one it
// played on failed mid-track (a sound server restarted, a device unplugged and plugged back, one
// that stalled and was replaced by one that does no better). The track keeps its place
// meanwhile; the tries come quickly at first, since a restarted server answers within a second
// or two, and then further apart, so that a device that stays away costs a look every few
// seconds. A device that plays part of the track again counts as reached: the next failure
// starts afresh.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

namespace elamp {

class DeviceRetry {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr std::chrono::milliseconds kFirstPause{250};
  static constexpr std::chrono::milliseconds kLongestPause{4000};
  // After this long without a device that plays, the track ends as the device's failure: a
  // user who has walked away from a machine without sound is told once, not never.
  static constexpr std::chrono::seconds kKeepTryingFor{120};

  // A device failed (or could not be had) with the track heard up to `place`. Returns how long
  // to wait before the next try: nothing when a device had played on since the last failure.
  Clock::duration PauseAfterFailure(Clock::time_point now, int64_t place) {
    if (!failing_ || place > place_) {
      failing_ = true;
      place_ = place;
      since_ = now;
      pause_ = kFirstPause;
      return Clock::duration::zero();
    }
    Clock::duration pause = pause_;
    pause_ = std::min<Clock::duration>(pause_ * 2, kLongestPause);
    return pause;
  }

  // True once no device has played for kKeepTryingFor since the first failure of this run.
  bool GaveUp(Clock::time_point now) const { return failing_ && now - since_ >= kKeepTryingFor; }

  // Why a wait that gave up ended: the rule's time, and what the last try was answered.
  static std::string GaveUpReason(const std::string& lastTry) {
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(kKeepTryingFor).count();
    std::string reason = "no device played for " + std::to_string(minutes) + " minutes";
    if (!lastTry.empty()) reason += "; the last try: " + lastTry;
    return reason;
  }

 private:
  bool failing_ = false;
  int64_t place_ = 0;
  Clock::time_point since_{};
  Clock::duration pause_{kFirstPause};
};

}  // namespace elamp
