// Packed device-independent bitmaps as bitmap resources store them: a 40-byte BITMAPINFOHEADER,
// the palette as blue, green, red, 0 quads, then 4-bit rows bottom-up, each padded to 4 bytes,
// the left pixel of a pair in the high nibble.  No file header: that belongs to .bmp files only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "imaging/IndexedImage.h"

namespace imaging {

inline constexpr uint32_t kInfoHeaderSize = 40;
inline constexpr uint32_t kFileHeaderSize = 14;
// 72 dots per inch, the resolution the frames declare.
inline constexpr int32_t kDefaultPixelsPerMetre = 2834;

// Bytes of one stored 4-bit row, padded to a multiple of 4.
size_t DibRowStride(int width);

// Writes the picture with a positive height (bottom-up rows) and as many palette entries as it
// has colours, all of them declared used and important.
std::vector<uint8_t> EncodeDib(const IndexedImage& image,
                               int32_t pixelsPerMetre = kDefaultPixelsPerMetre);

// Reads a packed 4-bit BI_RGB DIB, bottom-up or top-down.  Anything else, a truncated buffer or a
// pixel that names a colour beyond the palette, throws ImagingError.
IndexedImage DecodeDib(std::span<const uint8_t> dib);

// A .bmp file: BITMAPFILEHEADER ("BM", file size, pixel offset) followed by the packed DIB.
std::vector<uint8_t> WrapAsBmpFile(std::span<const uint8_t> dib);

}  // namespace imaging
