/*
 * Converts between IndexedImage and packed 4-bit bitmaps. Encoding writes header, palette and rows
 * in one forward pass; decoding reads them in the same order, so fields it has no use for must
 * still be skipped for the next read to land right. The header's values are checked before the
 * palette and rows are read by them. WrapAsBmpFile only puts a file header in front of a DIB.
 */
#include "imaging/Dib.h"

#include <string>

#include "imaging/ByteIo.h"
#include "imaging/FourBitRows.h"
#include "imaging/ImagingError.h"

namespace imaging {
namespace {

constexpr uint16_t kBitsPerPixel = 4;
constexpr uint32_t kCompressionNone = 0;  // BI_RGB
// Later header versions keep the first 40 bytes; with BI_RGB their extra fields change nothing.
constexpr uint32_t kV4HeaderSize = 108;
constexpr uint32_t kV5HeaderSize = 124;

// Largest width whose row stride still fits the 32-bit size fields.
constexpr int64_t kMaxWidth = 0x3FFFFFFF;

}  // namespace

size_t DibRowStride(int width) {
  // Rounds the row's bits up to whole 32-bit words: a width of 9 is 36 bits, (36 + 31) / 32 = 2
  // words, so 8 bytes.
  return ((static_cast<size_t>(width) * kBitsPerPixel + 31) / 32) * 4;
}

std::vector<uint8_t> EncodeDib(const IndexedImage& image, int32_t pixelsPerMetre) {
  const size_t stride = DibRowStride(image.width());
  const size_t imageSize = stride * static_cast<size_t>(image.height());
  const auto colours = static_cast<uint32_t>(image.palette().size());

  ByteWriter out;
  out.U32(kInfoHeaderSize);
  out.I32(image.width());
  out.I32(image.height());
  out.U16(1);  // planes
  out.U16(kBitsPerPixel);
  out.U32(kCompressionNone);
  out.U32(static_cast<uint32_t>(imageSize));
  out.I32(pixelsPerMetre);
  out.I32(pixelsPerMetre);
  // Only the picture's own colours are stored, so with 3 of them the pixels start at byte 40 + 3 *
  // 4 = 52.
  out.U32(colours);  // used
  out.U32(colours);  // important
  for (const Rgb& c : image.palette()) {
    out.U8(c.blue);
    out.U8(c.green);
    out.U8(c.red);
    out.U8(0);
  }
  WriteFourBitRows(out, image);
  return out.Take();
}

IndexedImage DecodeDib(std::span<const uint8_t> dib) {
  ByteReader in(dib);
  const uint32_t headerSize = in.U32("the bitmap header size");
  // Must come before the skip of the extended header, whose subtraction would wrap around for a
  // size under 40.
  if (headerSize != kInfoHeaderSize && headerSize != kV4HeaderSize && headerSize != kV5HeaderSize) {
    throw ImagingError("unsupported bitmap header size " + std::to_string(headerSize));
  }
  const int32_t width = in.I32("the bitmap width");
  const int32_t storedHeight = in.I32("the bitmap height");
  const uint16_t planes = in.U16("the bitmap plane count");
  const uint16_t bitsPerPixel = in.U16("the bitmap pixel depth");
  const uint32_t compression = in.U32("the bitmap compression");
  in.Skip(12, "the bitmap header");  // image size and resolution: not needed to read the rows
  uint32_t colours = in.U32("the bitmap colour count");
  in.Skip(4, "the bitmap header");  // important colours
  in.Skip(headerSize - kInfoHeaderSize, "the extended bitmap header");

  if (width <= 0 || width > kMaxWidth) {
    throw ImagingError("bitmap width " + std::to_string(width) + " is out of range");
  }
  // INT32_MIN has no positive counterpart; no real picture comes near it.
  if (storedHeight == 0 || storedHeight == INT32_MIN) {
    throw ImagingError("bitmap height " + std::to_string(storedHeight) + " is out of range");
  }
  if (planes != 1) throw ImagingError("bitmap has " + std::to_string(planes) + " planes, not 1");
  if (bitsPerPixel != kBitsPerPixel) {
    throw ImagingError("bitmap has " + std::to_string(bitsPerPixel) +
                       " bits per pixel; only 4 are supported");
  }
  if (compression != kCompressionNone) {
    throw ImagingError("bitmap is compressed (method " + std::to_string(compression) +
                       "); only uncompressed bitmaps are supported");
  }
  // Zero stands for the full palette that the pixel depth allows.
  if (colours == 0) colours = kMaxPaletteSize;
  if (colours > kMaxPaletteSize) {
    throw ImagingError("bitmap declares " + std::to_string(colours) +
                       " colours; 4 bits per pixel allow 16");
  }

  std::vector<Rgb> palette;
  for (uint32_t i = 0; i < colours; ++i) {
    Rgb c;
    c.blue = in.U8("the palette");
    c.green = in.U8("the palette");
    c.red = in.U8("the palette");
    in.Skip(1, "the palette");
    palette.push_back(c);
  }

  const bool bottomUp = storedHeight > 0;
  const int height = bottomUp ? storedHeight : -storedHeight;
  // The check below divides the bytes left instead of multiplying height by stride, a product that
  // could overflow. With a stride of 8, 23 bytes hold 2 whole rows, so a height of 3 is refused.
  // Bytes after the last row are ignored.
  const size_t stride = DibRowStride(width);
  // Check that all rows are there before allocating anything the size of the picture.
  if (in.remaining() / stride < static_cast<size_t>(height)) {
    throw ImagingError("bitmap pixel data is truncated: " + std::to_string(height) + " rows of " +
                       std::to_string(stride) + " bytes need more than the " +
                       std::to_string(in.remaining()) + " bytes present");
  }

  // The palette is moved into the image, so its size is taken from there from now on.
  IndexedImage image(width, height, std::move(palette));
  for (int row = 0; row < height; ++row) {
    std::span<const uint8_t> bits = in.Bytes(stride, "the pixel rows");
    // Row 0 of the image is the top one: in a bottom-up bitmap of height 3 the stored rows 0, 1, 2
    // become y = 2, 1, 0.
    const int y = bottomUp ? height - 1 - row : row;
    for (int x = 0; x < width; ++x) {
      const uint8_t pair = bits[static_cast<size_t>(x) / 2];
      // An even x takes the high nibble: if byte 1 is 0x5A, x = 2 gets index 5 and x = 3 gets 10.
      const uint8_t index = x % 2 == 0 ? pair >> 4 : pair & 0x0F;
      // IndexedImage::set would refuse this index too, but the message here also says which pixel
      // it is.
      if (index >= image.palette().size()) {
        throw ImagingError("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                           ") uses colour " + std::to_string(index) + " of a " +
                           std::to_string(image.palette().size()) + "-colour palette");
      }
      image.set(x, y, index);
    }
  }
  return image;
}

std::vector<uint8_t> WrapAsBmpFile(std::span<const uint8_t> dib) {
  ByteReader in(dib);
  const uint32_t headerSize = in.U32("the bitmap header size");
  // Passes over bytes 4 to 31, up to the colour count at offset 32.
  in.Skip(28, "the bitmap header");
  uint32_t colours = in.U32("the bitmap colour count");
  if (colours == 0) colours = kMaxPaletteSize;
  // The first test keeps the subtraction from wrapping, and the division does the same for a huge
  // colour count. A 40-byte header with 16 colours needs a DIB of at least 104 bytes.
  if (headerSize > dib.size() || colours > (dib.size() - headerSize) / 4) {
    throw ImagingError("bitmap header and palette do not fit in the bitmap");
  }
  // For a 40-byte header and 16 colours this is 14 + 40 + 64 = 118, counted from the start of the
  // file.
  const uint32_t pixelOffset = kFileHeaderSize + headerSize + colours * 4;

  ByteWriter out;
  out.U8('B');
  out.U8('M');
  out.U32(static_cast<uint32_t>(kFileHeaderSize + dib.size()));
  out.U32(0);  // two reserved words
  out.U32(pixelOffset);
  out.Bytes(dib);
  return out.Take();
}

}  // namespace imaging
