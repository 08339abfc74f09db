#include "harness/heard_tones.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "harness/wait.h"

namespace e2e {

namespace {

constexpr double kPitchWindow = 0.05;  // seconds; 22 periods of 440 Hz
// Under five analysis windows: an onset, or a stretch of a tone that a busy machine broke up
// with dropouts, is no tone of its own.  Every tone the tests play lasts a second or more.
constexpr double kShortestTone = 5 * kPitchWindow;
// Within this a pitch is the same tone's: a change beyond it starts another tone.
constexpr double kSamePitch = 0.10;
// A dropout of the audio path on a busy machine: up to five of Wine's 10 ms periods missed.
// A restart of a file or the next entry of a playlist waits for a timer tick and the opening of
// the file, and so always leaves far more silence than this (400 ms and more).
constexpr double kLongestDropout = 0.05;

bool Near(double a, double b, double tolerance) {
  return a > 0 && b > 0 && std::fabs(a - b) <= tolerance * b;
}

// The pitch of a stretch as a listener hears it, past the dropouts of a busy machine.
double MedianPitch(const Recording& recording, double start, double end) {
  return PitchOf(recording, {start, end});
}

}  // namespace

std::vector<HeardTone> HeardTones(const Recording& recording) {
  SegmentOptions options;
  options.shortestGap = 0.01;
  options.shortestSound = 0.05;
  std::vector<HeardTone> tones;
  for (const SoundSegment& segment : FindSoundSegments(recording, options)) {
    // Walk the segment in short windows and cut it where the pitch moves.
    HeardTone current{segment.start, segment.start, 0};
    for (double at = segment.start; at < segment.end; at += kPitchWindow) {
      double until = std::min(at + kPitchWindow, segment.end);
      double pitch = FrequencyByZeroCrossings(recording, {at, until});
      if (current.frequency == 0) {
        current.frequency = pitch;
      } else if (pitch > 0 && !Near(pitch, current.frequency, kSamePitch)) {
        tones.push_back(current);
        current = {at, at, pitch};
      }
      current.end = until;
    }
    tones.push_back(current);
  }
  // A pitch that lasts only a few windows where two sounds touch, or lie a dropout apart, is the
  // onset or the end of one of them (a resampled start, a damaged frame), not a tone of its own.
  for (size_t i = 0; i < tones.size();) {
    bool brief = tones[i].Duration() < kShortestTone;
    bool touchesNext = i + 1 < tones.size() && tones[i + 1].start - tones[i].end <= kLongestDropout;
    bool touchesPrevious = i > 0 && tones[i].start - tones[i - 1].end <= kLongestDropout;
    if (brief && touchesNext) {
      tones[i + 1].start = tones[i].start;
      tones.erase(tones.begin() + static_cast<long>(i));
    } else if (brief && touchesPrevious) {
      tones[i - 1].end = tones[i].end;
      tones.erase(tones.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  // The pitch of each tone from all of it, not from its first window.
  for (HeardTone& tone : tones) tone.frequency = MedianPitch(recording, tone.start, tone.end);
  // Pieces that share a pitch and touch or lie a dropout apart (a dropped buffer under load reads
  // as a brief odd pitch or a brief silence) were one tone with a glitch in it: one tone again.
  for (size_t i = 1; i < tones.size();) {
    if (tones[i].start - tones[i - 1].end <= kLongestDropout &&
        Near(tones[i].frequency, tones[i - 1].frequency, kSamePitch)) {
      tones[i - 1].end = tones[i].end;
      tones[i - 1].frequency = MedianPitch(recording, tones[i - 1].start, tones[i - 1].end);
      tones.erase(tones.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  std::erase_if(tones, [](const HeardTone& tone) { return tone.Duration() < 0.05; });
  return tones;
}

double PlaysIn(const HeardTone& tone, double seconds) {
  return std::max(1.0, std::round(tone.Duration() / seconds));
}

std::vector<double> GapsBetween(const std::vector<HeardTone>& tones) {
  std::vector<double> gaps;
  for (size_t i = 1; i < tones.size(); ++i) gaps.push_back(tones[i].start - tones[i - 1].end);
  return gaps;
}

bool SamePitch(double heard, double expected) {
  return Near(heard, expected, 0.03);
}

std::string Describe(const std::vector<HeardTone>& tones) {
  if (tones.empty()) return "silence";
  std::string text;
  char line[96];
  for (const HeardTone& tone : tones) {
    std::snprintf(line, sizeof line, "%s%.0f Hz %.3f-%.3f s", text.empty() ? "" : ", ",
                  tone.frequency, tone.start, tone.end);
    text += line;
  }
  return text;
}

std::vector<HeardTone> WaitForTones(SinkRecorder& recorder, size_t count, double seconds) {
  std::vector<HeardTone> tones;
  WaitUntil([&] {
    tones = HeardTones(recorder.SoFar());
    return tones.size() >= count && tones[count - 1].Duration() >= seconds;
  });
  return tones;
}

}  // namespace e2e
