/*
 * Builds ID3v2 tags in memory from frames whose bodies are already encoded. TextFrame and
 * PictureFrame lay out a body, and Id3v2Tag puts the frame headers and the tag header around it.
 * The version given to PictureFrame must match the one given to Id3v2Tag, because the frame layout
 * differs and neither checks the other.
 */
#include "id3_writer.h"

#include <stdexcept>

namespace enginetest {
namespace {

std::vector<uint32_t> CodePoints(const std::string& utf8) {
  std::vector<uint32_t> points;
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    // The lead byte tells how many bytes follow, and the mask keeps its payload bits: C3 A9 has
    // one extra, 3 shifted by 6 joined with 0x29, giving 0xE9.
    const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    uint32_t point = extra == 0 ? c : c & (0x3F >> extra);
    // A sequence cut off by the end of the string yields a point from the bytes that are there.
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
      point = (point << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    points.push_back(point);
    i += 1 + extra;
  }
  return points;
}

// Seven bits per byte gives the synchsafe form: 200 in four bytes is 00 00 01 48, against 00 00 00
// C8 with eight.
void PutBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes, int bitsPerByte = 8) {
  for (int k = bytes - 1; k >= 0; --k)
    out.push_back(static_cast<uint8_t>((value >> (k * bitsPerByte)) & ((1u << bitsPerByte) - 1)));
}

}  // namespace

Id3Frame TextFrame(const std::string& id, TextEncoding encoding, const std::string& utf8) {
  Id3Frame frame{id, {static_cast<uint8_t>(encoding)}};
  std::vector<uint8_t>& body = frame.body;
  switch (encoding) {
    case TextEncoding::kLatin1:
      for (uint32_t point : CodePoints(utf8)) {
        if (point > 0xFF) throw std::invalid_argument("not Latin-1: " + utf8);
        body.push_back(static_cast<uint8_t>(point));
      }
      break;
    case TextEncoding::kUtf8:
      body.insert(body.end(), utf8.begin(), utf8.end());
      break;
    case TextEncoding::kUtf16: {
      body.push_back(0xFF), body.push_back(0xFE);  // little-endian, as Windows taggers write it
      auto unit = [&](uint32_t u) { body.push_back(u & 0xFF), body.push_back((u >> 8) & 0xFF); };
      for (uint32_t point : CodePoints(utf8)) {
        // Points beyond 16 bits become a surrogate pair: U+1F600 leaves 0xF600, written as the
        // units D83D and DE00.
        if (point >= 0x10000) {
          point -= 0x10000;
          unit(0xD800 | (point >> 10));
          unit(0xDC00 | (point & 0x3FF));
        } else {
          unit(point);
        }
      }
      break;
    }
  }
  return frame;
}

Id3Frame PictureFrame(uint8_t type, const std::string& mime, const std::vector<uint8_t>& bytes,
                      int version) {
  Id3Frame frame{version == 2 ? "PIC" : "APIC", {0}};
  std::vector<uint8_t>& body = frame.body;
  // ID3v2.2 has a fixed three-letter format without a terminator, and any type but image/png is
  // labelled JPG; later versions take the MIME text ended by a zero.
  if (version == 2) {
    const std::string format = mime == "image/png" ? "PNG" : "JPG";
    body.insert(body.end(), format.begin(), format.end());
  } else {
    body.insert(body.end(), mime.begin(), mime.end());
    body.push_back(0);
  }
  body.push_back(type);
  body.push_back(0);  // no description
  body.insert(body.end(), bytes.begin(), bytes.end());
  return frame;
}

std::vector<uint8_t> Id3v2Tag(int version, const std::vector<Id3Frame>& frames,
                              int64_t claimedSize) {
  std::vector<uint8_t> content;
  for (const Id3Frame& frame : frames) {
    content.insert(content.end(), frame.id.begin(), frame.id.end());
    const auto size = static_cast<uint32_t>(frame.body.size());
    // An ID3v2.2 frame header is six bytes, a three-letter id and a three-byte size without flags;
    // the later ones are ten.
    if (version == 2) {
      PutBigEndian(content, size, 3);
    } else {
      PutBigEndian(content, size, 4, version == 4 ? 7 : 8);
      content.push_back(0), content.push_back(0);  // flags
    }
    content.insert(content.end(), frame.body.begin(), frame.body.end());
  }
  std::vector<uint8_t> tag = {'I', 'D', '3', static_cast<uint8_t>(version), 0, 0};
  // The size leaves out the ten header bytes. A claimed 0 is written as 0, since only a negative
  // value selects the real size, and the frames follow in full either way.
  PutBigEndian(tag, static_cast<uint32_t>(claimedSize >= 0 ? claimedSize : content.size()), 4, 7);
  tag.insert(tag.end(), content.begin(), content.end());
  return tag;
}

std::vector<uint8_t> TinyPng() {
  return {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
          0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
          0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78,
          0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99,
          0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
}

}  // namespace enginetest
