/*
 * Decodes a stored region blob into X rectangles, turning the decoder's exception into an empty
 * result so that callers need no catch.
 */
#include "forms/gtk/ShapeRegion.h"

#include <vector>

#include "imaging/ImagingError.h"
#include "imaging/RegionBlob.h"

namespace forms::gtk {

std::optional<std::vector<XRectangle>> XRectanglesFromBlob(std::span<const uint8_t> blob) {
  std::vector<imaging::Rect> rects;
  try {
    rects = imaging::DecodeRegionBlob(blob);  // the same checks as every other reader of blobs
  } catch (const imaging::ImagingError&) {
    return std::nullopt;
  }
  std::vector<XRectangle> boxes;
  boxes.reserve(rects.size());
  // An X box holds an origin and a size, not far edges: left 10 and right 25 become x 10 and width
  // 15.
  for (const imaging::Rect& r : rects)
    boxes.push_back(XRectangle{static_cast<short>(r.left), static_cast<short>(r.top),
                               static_cast<unsigned short>(r.right - r.left),
                               static_cast<unsigned short>(r.bottom - r.top)});
  return boxes;
}

}  // namespace forms::gtk
