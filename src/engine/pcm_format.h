// The shape of the PCM that flows from the decoder to an output: always 16-bit signed,
// little-endian, interleaved, at the stream's own rate and channel count.
#pragma once

#include <cstdint>

namespace elamp {

struct PcmFormat {
  int32_t rate = 0;
  int32_t channels = 0;
  int32_t bitsPerSample = 16;

  int32_t FrameBytes() const { return channels * (bitsPerSample / 8); }
  int64_t MsToFrames(int64_t ms) const { return ms * rate / 1000; }
  int64_t FramesToMs(int64_t frames) const { return rate > 0 ? frames * 1000 / rate : 0; }
};

}  // namespace elamp
