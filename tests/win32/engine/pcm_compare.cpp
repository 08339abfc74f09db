/*
 * Reads byte buffers as 16-bit samples in the machine's byte order, two bytes at a time, to
 * compare two streams or look for silence; an odd last byte is ignored.
 */
#include "pcm_compare.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace enginetest {
namespace {

int16_t SampleAt(const std::vector<uint8_t>& pcm, size_t offset) {
  int16_t sample = 0;
  std::memcpy(&sample, &pcm[offset], 2);
  return sample;
}

}  // namespace

int LargestSampleDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int largest = 0;
  // Stops at the shorter stream, so callers check the lengths themselves.
  for (size_t i = 0; i + 1 < std::min(a.size(), b.size()); i += 2)
    largest = std::max(largest, std::abs(SampleAt(a, i) - SampleAt(b, i)));
  return largest;
}

bool SilentFrom(const std::vector<uint8_t>& pcm, size_t from) {
  // An odd offset is rounded down to its sample's start: 5 begins at 4. An offset past the end
  // gives true.
  for (size_t i = from - from % 2; i + 1 < pcm.size(); i += 2)
    if (SampleAt(pcm, i) != 0) return false;
  return true;
}

}  // namespace enginetest
