#include "forms/gtk/ShapeRegion.h"

#include <vector>

#include "imaging/ImagingError.h"
#include "imaging/RegionBlob.h"

namespace forms::gtk {

UniqueRegion RegionFromBlob(std::span<const uint8_t> blob) {
  std::vector<imaging::Rect> rects;
  try {
    rects = imaging::DecodeRegionBlob(blob);  // the same checks as every other reader of blobs
  } catch (const imaging::ImagingError&) {
    return nullptr;
  }
  std::vector<cairo_rectangle_int_t> boxes;
  boxes.reserve(rects.size());
  for (const imaging::Rect& r : rects)
    boxes.push_back(cairo_rectangle_int_t{r.left, r.top, r.right - r.left, r.bottom - r.top});
  return UniqueRegion(cairo_region_create_rectangles(boxes.data(), static_cast<int>(boxes.size())));
}

}  // namespace forms::gtk
