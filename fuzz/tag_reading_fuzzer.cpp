// Fuzzes the reading of a file's tags: any bytes in front of a short, valid MPEG stream (where
// ID3v2 lives), after it (ID3v1, or junk taken for it), or the whole file. Whatever the tags
// hold, opening must end in a stream or EngineError, never in a crash, a sanitizer report or a
// hang, and every text handed out must be UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/engine_error.h"
#include "engine/input_source.h"
#include "engine/mp3_decoder.h"

namespace {

// Eight frames of MPEG 1 layer III, 128 kbit/s, 44100 Hz, stereo, all side information and
// main data zero: silence that libmpg123 locks on to.
std::vector<uint8_t> SilentStream() {
  std::vector<uint8_t> stream;
  for (int frame = 0; frame < 8; ++frame) {
    const uint8_t header[] = {0xFF, 0xFB, 0x90, 0x00};
    stream.insert(stream.end(), header, header + sizeof header);
    stream.resize(stream.size() + 417 - sizeof header, 0);
  }
  return stream;
}

bool IsUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t extra = 0;
    if ((c & 0xE0) == 0xC0) {
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
    } else if (c >= 0x80) {
      return false;
    }
    if (i + extra >= text.size()) return false;
    for (; extra > 0; --extra)
      if ((static_cast<unsigned char>(text[++i]) & 0xC0) != 0x80) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const std::vector<uint8_t> kSilence = SilentStream();
  // The first byte picks where the bytes go: 0 in front of the stream, 1 after it, else alone.
  const uint8_t layout = data[0] % 3;
  std::vector<uint8_t> file;
  if (layout == 1) file = kSilence;
  file.insert(file.end(), data + 1, data + size);
  if (layout == 0) file.insert(file.end(), kSilence.begin(), kSilence.end());
  if (file.empty()) return 0;
  try {
    elamp::Mp3Decoder decoder(elamp::OpenMemoryInput(file.data(), file.size()));
    const elamp::TrackTags tags = decoder.TakeTags();
    for (const std::string* text :
         {&tags.title, &tags.artist, &tags.album, &tags.track, &tags.year, &tags.genre}) {
      if (!IsUtf8(*text)) std::abort();
    }
    if (tags.picture.size() > file.size()) std::abort();  // a picture is bytes of the file
  } catch (const elamp::EngineError&) {
    // No stream behind the tag: refused, as it should be.
  }
  return 0;
}
