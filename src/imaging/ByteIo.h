// Little-endian byte writing and bounds-checked reading.  The resource formats are little-endian
// whatever the host is, so nothing here copies structs or relies on the machine's byte order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace imaging {

class ByteWriter {
 public:
  void U8(uint8_t value) { bytes_.push_back(value); }
  void U16(uint16_t value);
  void U32(uint32_t value);
  void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
  void Bytes(std::span<const uint8_t> data) {
    bytes_.insert(bytes_.end(), data.begin(), data.end());
  }

  size_t size() const { return bytes_.size(); }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

// Reads from a span that it never leaves: a read past the end throws ImagingError naming what was
// being read, which is how truncated input surfaces.
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}

  uint8_t U8(const char* what);
  uint16_t U16(const char* what);
  uint32_t U32(const char* what);
  int32_t I32(const char* what) { return static_cast<int32_t>(U32(what)); }
  std::span<const uint8_t> Bytes(size_t count, const char* what);
  void Skip(size_t count, const char* what) { Bytes(count, what); }

  size_t position() const { return position_; }
  size_t remaining() const { return data_.size() - position_; }

 private:
  void Need(size_t count, const char* what) const;

  std::span<const uint8_t> data_;
  size_t position_ = 0;
};

}  // namespace imaging
