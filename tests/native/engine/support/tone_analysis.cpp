/*
 * Finds the loud stretches of a recording in two steps. Short windows are first scanned for
 * samples above the threshold and joined into runs when they lie close together; each run then
 * becomes a tone, with its pitch counted from sign changes. Positions are exact to the sample,
 * since the windows only group them.
 */
#include "tone_analysis.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace enginetest {

std::vector<ToneSegment> FindTones(const std::vector<uint8_t>& raw, int rate, int channels,
                                   int threshold, int gapMs) {
  const size_t frames = raw.size() / (2 * static_cast<size_t>(channels));
  auto sample = [&](size_t frame) {
    int16_t s;
    std::memcpy(&s, &raw[frame * 2 * static_cast<size_t>(channels)], 2);
    return s;
  };
  const size_t window = static_cast<size_t>(rate) / 200;
  const size_t gap = static_cast<size_t>(rate) * static_cast<size_t>(gapMs) / 1000;

  // The exact first and last loud sample of each run of loud windows.
  struct Run {
    size_t first, last;
  };
  std::vector<Run> runs;
  for (size_t start = 0; start + window <= frames; start += window) {
    size_t first = SIZE_MAX, last = 0;
    for (size_t f = start; f < start + window; ++f) {
      if (std::abs(sample(f)) > threshold) {
        if (first == SIZE_MAX) first = f;
        last = f;
      }
    }
    if (first == SIZE_MAX) continue;
    // The distance runs from loud sample to loud sample, so a window's length is allowed on top of
    // the gap: with the defaults at 44100 Hz, 220 + 220 = 440 frames, about 10 ms.
    if (!runs.empty() && first - runs.back().last <= gap + window) {
      runs.back().last = last;
    } else {
      runs.push_back({first, last});
    }
  }

  std::vector<ToneSegment> tones;
  for (const Run& run : runs) {
    size_t crossings = 0;
    for (size_t f = run.first + 1; f <= run.last; ++f)
      if ((sample(f - 1) < 0) != (sample(f) < 0)) ++crossings;
    ToneSegment tone;
    tone.startSeconds = static_cast<double>(run.first) / rate;
    tone.seconds = static_cast<double>(run.last - run.first + 1) / rate;
    // Two crossings make a cycle: 880 of them in one second are 440 Hz.
    tone.frequency = tone.seconds > 0 ? crossings / 2.0 / tone.seconds : 0;
    tones.push_back(tone);
  }
  return tones;
}

std::string Describe(const std::vector<ToneSegment>& tones) {
  std::string text = std::to_string(tones.size()) + " tone(s):";
  for (const ToneSegment& t : tones) {
    char line[96];
    // snprintf cuts an overlong entry to fit the buffer instead of writing past it.
    std::snprintf(line, sizeof line, " [at %.3f s, %.3f s, %.1f Hz]", t.startSeconds, t.seconds,
                  t.frequency);
    text += line;
  }
  return text;
}

}  // namespace enginetest
