// Comparing what a device was made to play with the track decoded in one go: the same samples in
// the same order, nothing twice and nothing left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace enginetest {

// The largest difference between two 16-bit sample streams over their common length. Decoding
// that resumes after a seek may round a few samples a little differently; a stream shifted by a
// single sample differs by a thousand or more on a tone.
int LargestSampleDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

// True when every sample from `from` (a byte offset) on is silence.
bool SilentFrom(const std::vector<uint8_t>& pcm, size_t from);

}  // namespace enginetest
