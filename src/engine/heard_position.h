// The place heard in a track, as the playback thread last published it. The thread publishes
// when it wakes to write, which with a device that takes large pieces may be a good part of a
// second apart; in between, a position that was moving moves on with the clock, never past what
// the device was given and never far past the last publication. (A device that stalls meanwhile
// is replaced and the music goes on from a place heard before: then the position goes back as
// far as the music does.)
//
// A seek shows its target from the call on. Until the thread has taken it, what the thread says
// of the position speaks of the place before the seek (a pause it is taking, a piece it has just
// written) and is set aside.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>

namespace elamp {

class HeardPosition {
 public:
  // How far past the last publication the clock may carry the position: the device may have
  // stopped since.
  static constexpr std::chrono::milliseconds kMostAhead{300};

  explicit HeardPosition(int32_t rate) : rate_(rate) {}

  // A place that stands until the next publication: a start, a pause, the end.
  void Set(int64_t frame) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (seekWaiting_) return;
    Stand(frame);
  }

  // A seek's target; the thread's word counts again once it has taken the seek (SeekTaken).
  void Seek(int64_t frame) {
    std::lock_guard<std::mutex> lock(mutex_);
    Stand(frame);
    seekWaiting_ = true;
  }
  void SeekTaken() {
    std::lock_guard<std::mutex> lock(mutex_);
    seekWaiting_ = false;
  }

  // The place heard now, and the frame after the last one given to the device. With
  // `carryOn`, the position moves with the clock until the next publication, but only when it
  // moved since the one before: a device that has not started, or has stopped, does not seem
  // to play.
  void Publish(int64_t heard, int64_t written, bool carryOn) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (seekWaiting_) return;
    moving_ = carryOn && heard > frame_;
    frame_ = heard;
    limit_ = std::max(heard, written);
    at_ = Clock::now();
  }

  int64_t Frames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!moving_) return frame_;
    auto since = std::min<Clock::duration>(Clock::now() - at_, kMostAhead);
    int64_t moved =
        std::chrono::duration_cast<std::chrono::microseconds>(since).count() * rate_ / 1000000;
    return std::min(frame_ + moved, limit_);
  }

 private:
  using Clock = std::chrono::steady_clock;
  void Stand(int64_t frame) {
    frame_ = limit_ = frame;
    moving_ = false;
  }

  mutable std::mutex mutex_;
  const int32_t rate_;
  int64_t frame_ = 0;
  int64_t limit_ = 0;
  Clock::time_point at_{};
  bool moving_ = false;
  bool seekWaiting_ = false;
};

}  // namespace elamp
