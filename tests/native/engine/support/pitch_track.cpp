/*
 * Walks a recording window by window: one pass finds the loud samples, their gaps and the level, a
 * second counts sign changes between the first and last loud sample. Windows without a loud sample
 * yield nothing and leave the heard time where it was.
 */
#include "pitch_track.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace enginetest {

std::vector<SoundWindow> SoundWindows(const std::vector<uint8_t>& raw, int rate, int channels,
                                      int windowMs, int threshold) {
  const size_t frameBytes = 2 * static_cast<size_t>(channels);
  const size_t frames = raw.size() / frameBytes;
  const size_t window = static_cast<size_t>(rate) * static_cast<size_t>(windowMs) / 1000;
  auto sample = [&](size_t frame) {
    int16_t s;
    std::memcpy(&s, &raw[frame * frameBytes], 2);
    return s;
  };
  // A tone puts a loud sample in every half period; a longer quiet stretch is an edge of the
  // sound or a dropout, and a window holding one has no single pitch.
  const size_t longestQuiet = static_cast<size_t>(rate) / 200;
  std::vector<SoundWindow> windows;
  double heard = 0;
  // A last stretch shorter than a window is not looked at.
  for (size_t start = 0; start + window <= frames; start += window) {
    size_t first = SIZE_MAX, last = 0, crossings = 0;
    bool broken = false;
    double squares = 0;
    for (size_t f = start; f < start + window; ++f) {
      const int s = sample(f);
      squares += static_cast<double>(s) * s;
      if (std::abs(s) > threshold) {
        if (first != SIZE_MAX && f - last > longestQuiet) broken = true;
        if (first == SIZE_MAX) first = f;
        last = f;
      }
    }
    if (first == SIZE_MAX) continue;
    for (size_t f = first + 1; f <= last; ++f)
      if ((sample(f - 1) < 0) != (sample(f) < 0)) ++crossings;
    const double span = static_cast<double>(last - first + 1) / rate;
    // Quiet at either edge of the window counts like a gap inside it: at 44100 Hz, more than 220
    // frames.
    if (first - start > longestQuiet || start + window - 1 - last > longestQuiet) broken = true;
    SoundWindow w;
    w.heardSeconds = heard;
    w.seconds = span;
    w.whole = !broken;
    // A cycle crosses zero twice: 88 crossings in 0.1 s give 88 / 2 / 0.1 = 440 Hz.
    w.frequency = crossings / 2.0 / span;
    // The level is taken over the full window, quiet parts included, unlike the frequency.
    w.rms = std::sqrt(squares / static_cast<double>(window));
    windows.push_back(w);
    heard += span;
  }
  return windows;
}

}  // namespace enginetest
