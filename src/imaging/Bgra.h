// 32-bit pixels for drawing: a DIB section or SetDIBitsToDevice with a top-down 32-bit header,
// or a test's screen copy.  Each value is 0xAARRGGBB, which in little-endian memory is the
// blue, green, red, alpha byte order that the system's 32-bit bitmaps use.  Alpha is always 255:
// the pictures are drawn opaque.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "imaging/IndexedImage.h"

namespace imaging {

inline constexpr uint32_t PackBgra(const Rgb& c) {
  return 0xFF000000u | uint32_t{c.red} << 16 | uint32_t{c.green} << 8 | uint32_t{c.blue};
}

// Row-major, top row first, width() values per row, no padding.
std::vector<uint32_t> ToBgra(const IndexedImage& image);

// Decodes a packed DIB (see Dib.h) and converts it; throws ImagingError as DecodeDib does.
std::vector<uint32_t> DibToBgra(std::span<const uint8_t> dib);

}  // namespace imaging
