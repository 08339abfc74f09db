/*
 * Works on times in seconds, which FrameAt turns into frame numbers within the recording.
 * FindSoundSegments cuts the recording into stretches of sound, and the other functions measure
 * one such stretch: PitchOf takes the median of FrequencyByZeroCrossings over short windows, which
 * in turn sets its noise margin from PeakLevel.
 */
#include "harness/sound_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace e2e {

namespace {

// The result can equal Frames(), so it serves as an exclusive end but is not always a valid index.
size_t FrameAt(double seconds, const Recording& recording) {
  auto frame = static_cast<long long>(std::llround(seconds * Recording::kRate));
  return static_cast<size_t>(
      std::clamp<long long>(frame, 0, static_cast<long long>(recording.Frames())));
}

}  // namespace

std::vector<SoundSegment> FindSoundSegments(const Recording& recording,
                                            const SegmentOptions& options) {
  // The default 0.005 s is 220.5 frames, rounded to 221. At least one frame is needed for the loop
  // to advance.
  const size_t windowFrames = std::max<size_t>(1, FrameAt(options.window, recording));
  std::vector<SoundSegment> segments;
  bool inSound = false;
  for (size_t first = 0; first < recording.Frames(); first += windowFrames) {
    size_t last = std::min(first + windowFrames, recording.Frames());
    int peak = 0;
    for (size_t frame = first; frame < last; ++frame) {
      for (int channel = 0; channel < Recording::kChannels; ++channel) {
        peak = std::max(peak, std::abs(static_cast<int>(recording.At(frame, channel))));
      }
    }
    double start = static_cast<double>(first) / Recording::kRate;
    double end = static_cast<double>(last) / Recording::kRate;
    if (peak > options.threshold) {
      // With a shortestGap of 0.05, sound that ends at 1.00 s and resumes at 1.03 s stays one
      // segment; resuming at 1.06 s starts another.
      if (inSound) {
        segments.back().end = end;
      } else if (!segments.empty() && start - segments.back().end < options.shortestGap) {
        segments.back().end = end;  // a short dip inside one sound
      } else {
        segments.push_back({start, end});
      }
      inSound = true;
    } else {
      inSound = false;
    }
  }
  // Short sounds are dropped only after joining, so several close together can add up to a segment
  // that stays.
  std::erase_if(segments, [&](const SoundSegment& segment) {
    return segment.Duration() < options.shortestSound;
  });
  return segments;
}

double FrequencyByZeroCrossings(const Recording& recording, const SoundSegment& segment,
                                int channel) {
  double margin = segment.Duration() * 0.05;
  size_t first = FrameAt(segment.start + margin, recording);
  size_t last = FrameAt(segment.end - margin, recording);
  if (last <= first + 1) return 0;
  // A crossing counts once the signal has swung past this level on both sides of zero: a peak of
  // 8000 gives 1000, and very quiet sound gets at least 8.
  const int hysteresis = std::max(8, PeakLevel(recording, segment, channel) / 8);
  bool below = recording.At(first, channel) < 0;
  size_t risings = 0;
  size_t firstRising = 0, lastRising = 0;
  for (size_t frame = first; frame < last; ++frame) {
    int value = recording.At(frame, channel);
    if (below && value > hysteresis) {
      below = false;
      if (risings == 0) firstRising = frame;
      lastRising = frame;
      ++risings;
    } else if (!below && value < -hysteresis) {
      below = true;
    }
  }
  // Whole periods between the first and the last rising crossing.
  if (risings < 2) return 0;
  // For example, 45 risings spread over 4410 frames are 44 periods, and 44 * 44100 / 4410 = 440
  // Hz.
  return static_cast<double>(risings - 1) * Recording::kRate /
         static_cast<double>(lastRising - firstRising);
}

int PeakLevel(const Recording& recording, const SoundSegment& segment, int channel) {
  int peak = 0;
  for (size_t frame = FrameAt(segment.start, recording); frame < FrameAt(segment.end, recording);
       ++frame) {
    peak = std::max(peak, std::abs(static_cast<int>(recording.At(frame, channel))));
  }
  return peak;
}

double PitchOf(const Recording& recording, const SoundSegment& segment) {
  constexpr double kWindow = 0.05;  // 22 periods of 440 Hz
  std::vector<double> pitches;
  // A last window is used only if more than half of it fits: a segment of 0.12 s gives windows at
  // 0 and 0.05, not at 0.10.
  for (double at = segment.start; at + kWindow / 2 < segment.end; at += kWindow) {
    const double pitch =
        FrequencyByZeroCrossings(recording, {at, std::min(at + kWindow, segment.end)});
    if (pitch > 0) pitches.push_back(pitch);
  }
  // No window held two rising crossings, as with a very low tone, so the whole segment is tried;
  // the result may still be 0.
  if (pitches.empty()) return FrequencyByZeroCrossings(recording, segment);
  // With an even number of windows this picks the upper of the two middle values.
  const auto middle = pitches.begin() + static_cast<long>(pitches.size() / 2);
  std::nth_element(pitches.begin(), middle, pitches.end());
  return *middle;
}

}  // namespace e2e
