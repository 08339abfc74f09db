// A stored outline blob as the region GDK shapes a window with.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <span>

namespace forms::gtk {

struct RegionDeleter {
  void operator()(cairo_region_t* r) const { cairo_region_destroy(r); }
};
using UniqueRegion = std::unique_ptr<cairo_region_t, RegionDeleter>;

// The union of the blob's rectangles; nullptr for a damaged blob.
UniqueRegion RegionFromBlob(std::span<const uint8_t> blob);

}  // namespace forms::gtk
