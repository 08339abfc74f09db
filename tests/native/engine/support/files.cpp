/*
 * Reads and writes whole files as byte vectors, makes repeatable test data and picks the format
 * and samples out of a RIFF/WAVE file. ReadWav builds on ReadFile, and a file that cannot be
 * opened reads as empty, which ends up as a WavData that is not valid.
 */
#include "files.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

namespace enginetest {

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(count);
  // Keeps the low byte of each mt19937 output; the same seed gives the same bytes on each run.
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

static uint32_t Le32(const uint8_t* p) {
  // The top byte is widened to unsigned first, because shifting a value of 0x80 or more by 24
  // would not fit an int.
  return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
static uint16_t Le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

WavData ReadWav(const std::string& path) {
  WavData wav;
  std::vector<uint8_t> file = ReadFile(path);
  if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) ||
      std::memcmp(file.data() + 8, "WAVE", 4))
    return wav;
  bool haveFormat = false;
  for (size_t at = 12; at + 8 <= file.size();) {
    uint32_t size = Le32(&file[at + 4]);
    const uint8_t* body = &file[at + 8];
    size_t available = file.size() - at - 8;
    if (!std::memcmp(&file[at], "fmt ", 4) && size >= 16 && available >= 16) {
      wav.channels = Le16(body + 2);
      wav.rate = static_cast<int>(Le32(body + 4));
      wav.bits = Le16(body + 14);
      haveFormat = true;
    } else if (!std::memcmp(&file[at], "data", 4)) {
      // A data chunk that claims more than the file holds still yields the bytes present, but
      // valid stays false.
      size_t n = size < available ? size : available;
      wav.pcm.assign(body, body + n);
      wav.valid = haveFormat && size <= available;
      return wav;
    }
    // Chunks are padded to even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
    at += 8 + size + (size & 1);
  }
  return wav;
}

}  // namespace enginetest
