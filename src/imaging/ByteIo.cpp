/*
 * Composes and splits integers byte by byte, low byte first. The wider writers build on the
 * narrower ones, and each read checks the bytes left before it touches the span, then moves the
 * position on.
 */
#include "imaging/ByteIo.h"

#include "imaging/ImagingError.h"

namespace imaging {

void ByteWriter::U16(uint16_t value) {
  U8(static_cast<uint8_t>(value));
  U8(static_cast<uint8_t>(value >> 8));
}

void ByteWriter::U32(uint32_t value) {
  U16(static_cast<uint16_t>(value));
  U16(static_cast<uint16_t>(value >> 16));
}

void ByteReader::Need(size_t count, const char* what) const {
  // Comparing with the bytes left, rather than adding count to the position, cannot overflow
  // however large count is.
  if (count > remaining()) {
    throw ImagingError(std::string("data ends inside ") + what + " at byte " +
                       std::to_string(position_) + " (" + std::to_string(remaining()) +
                       " bytes left, " + std::to_string(count) + " needed)");
  }
}

uint8_t ByteReader::U8(const char* what) {
  Need(1, what);
  return data_[position_++];
}

uint16_t ByteReader::U16(const char* what) {
  Need(2, what);
  uint16_t value = static_cast<uint16_t>(data_[position_] | (data_[position_ + 1] << 8));
  position_ += 2;
  return value;
}

uint32_t ByteReader::U32(const char* what) {
  Need(4, what);
  uint32_t value = 0;
  // Goes from the highest byte down, so the bytes 28 00 00 00 give 0x28, which is 40.
  for (int i = 3; i >= 0; --i) value = (value << 8) | data_[position_ + static_cast<size_t>(i)];
  position_ += 4;
  return value;
}

std::span<const uint8_t> ByteReader::Bytes(size_t count, const char* what) {
  Need(count, what);
  std::span<const uint8_t> part = data_.subspan(position_, count);
  position_ += count;
  return part;
}

}  // namespace imaging
