/*
 * Builds an icon file in one forward pass. The picture's size and transparent colour are checked
 * first, then the byte sizes are worked out, because the directory entry and the header that state
 * them come before the data. The colour rows come from the shared 4-bit writer and the mask from
 * WriteMaskRows, and they must be written in that order.
 */
#include "imaging/Icon.h"

#include <string>

#include "imaging/ByteIo.h"
#include "imaging/Dib.h"
#include "imaging/FourBitRows.h"
#include "imaging/ImagingError.h"

namespace imaging {
namespace {

constexpr int kMaxIconSide = 256;
constexpr uint16_t kTypeIcon = 1;

size_t MaskRowStride(int width) {
  // One bit a pixel, rounded up to 32-bit words: a width of 33 takes (33 + 31) / 32 = 2 words, so
  // 8 bytes.
  return ((static_cast<size_t>(width) + 31) / 32) * 4;
}

// An ICONDIRENTRY stores 256 as 0 in its one-byte size fields.
uint8_t SizeByte(int side) {
  return side == kMaxIconSide ? 0 : static_cast<uint8_t>(side);
}

void WriteMaskRows(ByteWriter& out, const IndexedImage& image, uint8_t transparentIndex) {
  const size_t stride = MaskRowStride(image.width());
  for (int y = image.height() - 1; y >= 0; --y) {
    std::vector<uint8_t> row(stride, 0);
    for (int x = 0; x < image.width(); ++x) {
      if (image.at(x, y) == transparentIndex) {
        // The leftmost pixel is the highest bit: x = 10 sets 0x80 >> 2 = 0x20 in byte 1.
        row[static_cast<size_t>(x) / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      }
    }
    out.Bytes(row);
  }
}

}  // namespace

std::vector<uint8_t> EncodeIcon(const IndexedImage& image, uint8_t transparentIndex) {
  if (image.width() < 1 || image.height() < 1 || image.width() > kMaxIconSide ||
      image.height() > kMaxIconSide) {
    throw ImagingError("an icon of " + std::to_string(image.width()) + "x" +
                       std::to_string(image.height()) + " pixels is not 1 to 256 pixels a side");
  }
  // The index is tested first, so the palette lookup after it stays in range.
  if (transparentIndex >= image.palette().size() || image.palette()[transparentIndex] != kBlack) {
    throw ImagingError("the icon's transparent colour " + std::to_string(transparentIndex) +
                       " must be a black palette entry");
  }

  const size_t colourBytes = DibRowStride(image.width()) * static_cast<size_t>(image.height());
  const size_t maskBytes = MaskRowStride(image.width()) * static_cast<size_t>(image.height());
  // The palette counts in full however few colours the picture has: 32 x 32 pixels take 40 + 64 +
  // 512 + 128 = 744 bytes.
  const size_t imageBytes = kInfoHeaderSize + kMaxPaletteSize * 4 + colourBytes + maskBytes;

  ByteWriter out;
  out.U16(0);
  out.U16(kTypeIcon);
  out.U16(1);  // one image

  out.U8(SizeByte(image.width()));
  out.U8(SizeByte(image.height()));
  out.U8(kMaxPaletteSize);  // colour count
  out.U8(0);                // reserved
  out.U16(1);               // planes
  out.U16(4);               // bits per pixel
  out.U32(static_cast<uint32_t>(imageBytes));
  out.U32(kIconDirSize + kIconDirEntrySize);  // the image follows the one entry

  // The header's height covers the colour rows and the mask together.
  out.U32(kInfoHeaderSize);
  out.I32(image.width());
  out.I32(image.height() * 2);
  out.U16(1);
  out.U16(4);
  out.U32(0);  // BI_RGB
  out.U32(static_cast<uint32_t>(colourBytes + maskBytes));
  out.I32(0);
  out.I32(0);
  out.U32(0);  // all 16 colours
  out.U32(0);
  // The sizes and offsets above assume 16 quads; writing fewer would make a reader take pixel
  // bytes for colours.
  for (int i = 0; i < kMaxPaletteSize; ++i) {
    const Rgb c = i < static_cast<int>(image.palette().size()) ? image.palette()[i] : kBlack;
    out.U8(c.blue);
    out.U8(c.green);
    out.U8(c.red);
    out.U8(0);
  }
  WriteFourBitRows(out, image);
  WriteMaskRows(out, image, transparentIndex);
  return out.Take();
}

}  // namespace imaging
