/*
 * Prepares media for the tests by running sox, an MP3 encoder and mpg123 through the shell, and by
 * handling MP3 bytes directly. Commands go through Run, whose zero result means success, and their
 * paths are put in single quotes. FrameOffsets walks the frame headers after a leading ID3 tag,
 * and Id3v2WithPicture builds such a tag.
 */
#include "media.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace enginetest {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "elamp-test-XXXXXX").string();
  // mkdtemp rewrites the X characters in place, so it needs a writable, NUL-terminated copy. If it
  // fails, path_ stays empty and the destructor removes nothing.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data())) path_ = buffer.data();
}

TempDir::~TempDir() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

int Run(const std::string& command) {
  int status = std::system(command.c_str());
  // A command that did not exit normally, such as one ended by a signal, gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HaveTool(const std::string& name) {
  return Run("command -v " + name + " >/dev/null 2>&1") == 0;
}

bool MakeTone(const ToneRecipe& recipe, const std::string& wavPath, const std::string& mp3Path) {
  char synth[256];
  std::snprintf(synth, sizeof synth, "sox -q -n -r %d -c %d -b 16 '%s' synth %.3f sine %d vol 0.5",
                recipe.rate, recipe.channels, wavPath.c_str(), recipe.seconds, recipe.frequency);
  if (Run(synth) != 0) return false;
  return Run(recipe.encoder + " --quiet " + recipe.lameOptions + " '" + wavPath + "' '" + mp3Path +
             "' >/dev/null 2>&1") == 0;
}

WavData ReferenceDecode(const std::string& mp3Path, const std::string& wavPath) {
  // The exit status is not looked at; the result rests on what ReadWav finds in the file.
  Run("mpg123 -q --resync-limit -1 -w '" + wavPath + "' '" + mp3Path + "' 2>/dev/null");
  return ReadWav(wavPath);
}

std::vector<size_t> FrameOffsets(const std::vector<uint8_t>& mp3) {
  static const int kBitratesV1[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                      112, 128, 160, 192, 224, 256, 320, 0};
  static const int kBitratesV2[16] = {0,  8,  16, 24,  32,  40,  48,  56,
                                      64, 80, 96, 112, 128, 144, 160, 0};
  static const int kRatesV1[4] = {44100, 48000, 32000, 0};
  std::vector<size_t> offsets;
  size_t at = 0;
  // The tag size holds seven bits per byte and leaves out the 10-byte header: size bytes 0, 0, 2,
  // 1 mean 257, so frames start at 267.
  if (mp3.size() >= 10 && !std::memcmp(mp3.data(), "ID3", 3))
    at = 10 + (size_t(mp3[6] & 0x7f) << 21 | size_t(mp3[7] & 0x7f) << 14 |
               size_t(mp3[8] & 0x7f) << 7 | (mp3[9] & 0x7f));
  while (at + 4 <= mp3.size()) {
    const uint8_t* h = &mp3[at];
    // A frame starts with eleven set bits; the walk stops at the first position without them, such
    // as a trailing tag.
    if (h[0] != 0xff || (h[1] & 0xe0) != 0xe0) break;
    int version = (h[1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
    int layer = (h[1] >> 1) & 3;    // 1: III
    int bitrate = (version == 3 ? kBitratesV1 : kBitratesV2)[h[2] >> 4];
    int rate = kRatesV1[(h[2] >> 2) & 3];
    if (version == 1 || layer != 1 || bitrate == 0 || rate == 0) break;
    // The table holds MPEG 1 rates; version 2 halves them and 2.5 quarters them, so 44100 becomes
    // 22050 or 11025.
    rate = version == 3 ? rate : version == 2 ? rate / 2 : rate / 4;
    // At 128 kbit/s and 44100 Hz, 144 * 128000 / 44100 rounds down to 417 bytes, or 418 with the
    // padding bit set.
    size_t length =
        static_cast<size_t>((version == 3 ? 144 : 72) * bitrate * 1000 / rate + ((h[2] >> 1) & 1));
    offsets.push_back(at);
    at += length;
  }
  return offsets;
}

std::vector<uint8_t> Id3v2WithPicture(size_t pictureBytes) {
  static const char kMime[] = "image/png";
  std::vector<uint8_t> body = {0};  // text encoding
  // sizeof counts the terminating NUL, which the frame needs after the MIME type.
  body.insert(body.end(), kMime, kMime + sizeof kMime);
  body.push_back(3);  // front cover
  body.push_back(0);  // empty description
  std::vector<uint8_t> picture = RandomBytes(pictureBytes, 7);
  body.insert(body.end(), picture.begin(), picture.end());

  std::vector<uint8_t> frame = {'A', 'P', 'I', 'C'};
  uint32_t size = static_cast<uint32_t>(body.size());
  // In version 2.3 the frame size is a plain big-endian number, unlike the tag size below: 300 is
  // 0, 0, 1, 44 here but 0, 0, 2, 44 there.
  for (int shift = 24; shift >= 0; shift -= 8) frame.push_back(static_cast<uint8_t>(size >> shift));
  frame.push_back(0), frame.push_back(0);
  frame.insert(frame.end(), body.begin(), body.end());

  std::vector<uint8_t> tag = {'I', 'D', '3', 3, 0, 0};
  uint32_t tagSize = static_cast<uint32_t>(frame.size());
  for (int shift = 21; shift >= 0; shift -= 7)
    tag.push_back(static_cast<uint8_t>((tagSize >> shift) & 0x7f));
  tag.insert(tag.end(), frame.begin(), frame.end());
  return tag;
}

}  // namespace enginetest
