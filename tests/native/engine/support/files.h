// Reading and writing test files, on Linux and under Wine alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace enginetest {

std::vector<uint8_t> ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed);

struct WavData {
  int rate = 0;
  int channels = 0;
  int bits = 0;
  std::vector<uint8_t> pcm;
  bool valid = false;
};
// Reads a PCM WAV file chunk by chunk (any header layout).
WavData ReadWav(const std::string& path);

}  // namespace enginetest
