// Finds the tones in a recording of the sound server's monitor: where sound is, how long it
// lasts and at what frequency, so a test can tell that a tone arrived whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace enginetest {

struct ToneSegment {
  double startSeconds = 0;
  double seconds = 0;
  double frequency = 0;  // from zero crossings of the first channel
};

// Recording: raw signed 16-bit little-endian, interleaved. Sound is where a 5 ms window peaks
// above `threshold`; windows closer than `gapMs` belong to one segment.
std::vector<ToneSegment> FindTones(const std::vector<uint8_t>& raw, int rate, int channels,
                                   int threshold = 2000, int gapMs = 5);

std::string Describe(const std::vector<ToneSegment>& tones);

}  // namespace enginetest
