/*
 * Turns a palette picture, or a packed DIB decoded first, into opaque 32-bit pixels by looking up
 * each pixel's palette colour, row by row from the top.
 */
#include "imaging/Bgra.h"

#include "imaging/Dib.h"

namespace imaging {

std::vector<uint32_t> ToBgra(const IndexedImage& image) {
  std::vector<uint32_t> pixels;
  pixels.reserve(static_cast<size_t>(image.width()) * static_cast<size_t>(image.height()));
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) pixels.push_back(PackBgra(image.ColourAt(x, y)));
  }
  return pixels;
}

std::vector<uint32_t> DibToBgra(std::span<const uint8_t> dib) {
  return ToBgra(DecodeDib(dib));
}

}  // namespace imaging
