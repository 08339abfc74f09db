// A recording cut into short windows, each with its pitch and level, for sound whose pitch
// tells where in a file it comes from.  Silent windows are left out, so that the windows' count
// is a clock of what was heard, which a starved server's dropouts do not move.
#pragma once

#include <cstdint>
#include <vector>

namespace enginetest {

struct SoundWindow {
  double heardSeconds = 0;  // sound heard before this window (silence not counted)
  double seconds = 0;       // the sound in it
  double frequency = 0;     // from zero crossings of the first channel, over its sound
  double rms = 0;           // of the first channel
  bool whole = false;       // sound throughout: no edge or dropout in it, so one pitch and level
};

// Raw signed 16-bit little-endian, interleaved; a window is silent unless a sample in it peaks
// above `threshold`.  The heard time counts the sound in each window, from its first loud sample
// to its last.
std::vector<SoundWindow> SoundWindows(const std::vector<uint8_t>& raw, int rate, int channels,
                                      int windowMs, int threshold = 2000);

}  // namespace enginetest
