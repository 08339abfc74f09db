/*
 * Keeps a picture as one palette index per pixel in a flat array, row after row, and upholds the
 * rule that each index names an existing colour. The constructor refuses palettes that could not
 * keep it and set refuses a bad index, so at and the colour lookup built on it do not check the
 * index again.
 */
#include "imaging/IndexedImage.h"

#include <cassert>
#include <cstdint>
#include <string>

#include "imaging/ImagingError.h"

namespace imaging {

IndexedImage::IndexedImage(int width, int height, std::vector<Rgb> palette)
    : width_(width), height_(height), palette_(std::move(palette)) {
  if (width < 0 || height < 0) {
    throw ImagingError("picture size " + std::to_string(width) + "x" + std::to_string(height) +
                       " is negative");
  }
  if (palette_.size() > kMaxPaletteSize) {
    throw ImagingError("a palette of " + std::to_string(palette_.size()) +
                       " colours does not fit in 4 bits per pixel");
  }
  // Index 0, where the pixels start, must exist; a picture without pixels may have no colours.
  if (palette_.empty() && width > 0 && height > 0) {
    throw ImagingError("a picture with pixels needs at least one palette colour");
  }
  // Dividing keeps the check itself from overflowing, and the width test keeps the divisor from
  // being 0.
  if (width > 0 && static_cast<size_t>(height) > SIZE_MAX / static_cast<size_t>(width)) {
    throw ImagingError("picture size " + std::to_string(width) + "x" + std::to_string(height) +
                       " is too large");
  }
  indices_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
}

uint8_t IndexedImage::at(int x, int y) const {
  assert(x >= 0 && x < width_ && y >= 0 && y < height_);
  // In a picture 5 wide, (2, 3) is element 3 * 5 + 2 = 17.
  return indices_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void IndexedImage::set(int x, int y, uint8_t index) {
  assert(x >= 0 && x < width_ && y >= 0 && y < height_);
  if (index >= palette_.size()) {
    throw ImagingError("colour index " + std::to_string(index) + " is outside the " +
                       std::to_string(palette_.size()) + "-colour palette");
  }
  indices_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = index;
}

}  // namespace imaging
