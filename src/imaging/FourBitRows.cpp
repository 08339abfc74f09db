/*
 * Packs a picture's palette indices two to a byte, from the bottom row up, and fills each row out
 * to the stride that DibRowStride gives.
 */
#include "imaging/FourBitRows.h"

#include "imaging/Dib.h"

namespace imaging {

void WriteFourBitRows(ByteWriter& out, const IndexedImage& image) {
  const size_t stride = DibRowStride(image.width());
  for (int y = image.height() - 1; y >= 0; --y) {
    size_t written = 0;
    for (int x = 0; x < image.width(); x += 2) {
      const uint8_t left = image.at(x, y);
      // An odd width leaves the last low nibble 0.
      const uint8_t right = x + 1 < image.width() ? image.at(x + 1, y) : 0;
      out.U8(static_cast<uint8_t>(left << 4 | right));
      ++written;
    }
    for (; written < stride; ++written) out.U8(0);
  }
}

}  // namespace imaging
