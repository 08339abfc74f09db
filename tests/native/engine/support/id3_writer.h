// ID3v2 tags written byte by byte, for the cases that need a tag lame does not write: UTF-16
// and UTF-8 texts, ID3v2.2 and 2.4, several pictures, a broken or lying tag.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace enginetest {

enum class TextEncoding : uint8_t { kLatin1 = 0, kUtf16 = 1, kUtf8 = 3 };

struct Id3Frame {
  std::string id;  // "TIT2", or a three-letter ID3v2.2 id such as "TT2"
  std::vector<uint8_t> body;
};

// A text frame; `utf8` is converted to the encoding (Latin-1 takes code points below 256 only).
// Several values of an ID3v2.4 frame are separated by '\0' in `utf8`.
Id3Frame TextFrame(const std::string& id, TextEncoding encoding, const std::string& utf8);
// An APIC frame (PIC with its three-letter image format in ID3v2.2) of the given picture type.
Id3Frame PictureFrame(uint8_t type, const std::string& mime, const std::vector<uint8_t>& bytes,
                      int version = 3);

// The whole tag of ID3v2.`version` (2, 3 or 4) with these frames; frame sizes are synchsafe in
// 2.4 as it asks. `claimedSize`, when set, is written as the tag's size instead of the real one.
std::vector<uint8_t> Id3v2Tag(int version, const std::vector<Id3Frame>& frames,
                              int64_t claimedSize = -1);

// A 1x1 PNG picture.
std::vector<uint8_t> TinyPng();

}  // namespace enginetest
