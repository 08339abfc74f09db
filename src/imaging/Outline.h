// The outline of a picture: the set of its pixels whose colour is not the transparent colour, as
// the list of rectangles that the system's region functions hand out for that set.  That list is
// banded: each band is a run of rows with identical horizontal spans, bands go top to bottom and
// the rectangles inside one band left to right; neighbouring rows with equal spans share a band.
// Storing exactly that list lets the program apply the outline without ever examining the
// picture, and lets a test compare it with what the picture says.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "imaging/IndexedImage.h"

namespace imaging {

// Right and bottom are exclusive, as in the system's RECT.
struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

std::vector<Rect> ComputeOutline(const IndexedImage& image, Rgb transparent = kWhite);

// The smallest rectangle holding all of them; all zero for none.
Rect BoundingBox(std::span<const Rect> rects);

// Pixels covered, assuming the rectangles do not overlap (true of any banded outline).
int64_t CoveredArea(std::span<const Rect> rects);

}  // namespace imaging
