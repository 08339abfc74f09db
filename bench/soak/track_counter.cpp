#include "track_counter.h"

#include <algorithm>
#include <cstdlib>

namespace soak {

namespace {

// Peak amplitude (of 32767) below which a window is silence: well above dither and rounding,
// well below lame's sine tones.
constexpr int kSilencePeak = 300;
// Zero crossings with a little hysteresis, so noise around zero does not count.
constexpr int kHysteresis = 200;
constexpr double kWindowSeconds = 0.02;

}  // namespace

TrackCounter::TrackCounter(int rate, double boundaryHertz)
    : rate_(rate),
      boundaryHertz_(boundaryHertz),
      windowFrames_(static_cast<std::size_t>(rate * kWindowSeconds)) {}

void TrackCounter::Feed(std::span<const std::int16_t> interleavedStereo) {
  for (std::size_t i = 0; i + 1 < interleavedStereo.size(); i += 2) {
    const int left = interleavedStereo[i];
    peak_ = std::max(peak_, std::abs(left));
    if (!above_ && left > kHysteresis) {
      above_ = true;
      ++crossings_;
    } else if (above_ && left < -kHysteresis) {
      above_ = false;
    }
    ++frames_;
    if (++inWindow_ == windowFrames_) CloseWindow();
  }
}

void TrackCounter::CloseWindow() {
  Pitch pitch = Pitch::kSilence;
  if (peak_ >= kSilencePeak) {
    const double hertz = crossings_ / kWindowSeconds;
    pitch = hertz < boundaryHertz_ ? Pitch::kLow : Pitch::kHigh;
  }
  inWindow_ = 0;
  peak_ = 0;
  crossings_ = 0;

  candidateRun_ = pitch == candidate_ ? candidateRun_ + 1 : 1;
  candidate_ = pitch;
  // Silence between entries does not end one: only the next, other pitch does.
  if (pitch != Pitch::kSilence && pitch != current_ && candidateRun_ == kConfirmWindows) {
    current_ = pitch;
    ++entries_;
  }
}

}  // namespace soak
