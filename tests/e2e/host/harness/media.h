// Music and non-music made at test time, so that no binary is checked in: sine tones through
// sox and lame, and files of given bytes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace e2e {

// A stereo 44.1 kHz sine tone as an MP3 file (lame's defaults).
void MakeToneMp3(const std::filesystem::path& file, double hertz, double seconds);
// The same tone as a WAV file.
void MakeToneWav(const std::filesystem::path& file, double hertz, double seconds);

void WriteFile(const std::filesystem::path& file, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& file);

// Bytes that no decoder takes for sound (a fixed seed: a failure can be repeated).
std::string RandomBytes(std::size_t count, unsigned seed = 1);

// A folder that is removed again with everything in it when the object goes away.
class ScratchFolder {
 public:
  explicit ScratchFolder(std::filesystem::path path);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace e2e
