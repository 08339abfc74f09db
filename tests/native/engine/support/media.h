// Test media made at test time with sox and lame in a private temporary folder, and the
// reference decoding by the mpg123 command line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files.h"

namespace enginetest {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Runs a shell command; returns its exit status.
int Run(const std::string& command);
bool HaveTool(const std::string& name);

// A sine tone encoded by lame (layer III) or twolame (layer II). lameOptions are passed to the
// encoder as they stand (e.g. "-b 128", "-V 2").
struct ToneRecipe {
  int rate = 44100;
  int channels = 2;
  double seconds = 3.0;
  int frequency = 440;
  std::string lameOptions = "-b 128";
  std::string encoder = "lame";
};
// Returns false when sox or the encoder failed.
bool MakeTone(const ToneRecipe& recipe, const std::string& wavPath, const std::string& mp3Path);

// The reference: `mpg123 -w` with unlimited resynchronisation, like the engine.
WavData ReferenceDecode(const std::string& mp3Path, const std::string& wavPath);

// Byte offsets of the MPEG audio frames that follow the start of the file (any ID3v2 tag
// skipped), found by walking frame headers.
std::vector<size_t> FrameOffsets(const std::vector<uint8_t>& mp3);

// An ID3v2.3 tag holding one APIC frame with `pictureBytes` of picture data.
std::vector<uint8_t> Id3v2WithPicture(size_t pictureBytes);

}  // namespace enginetest
