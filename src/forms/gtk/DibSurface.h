// Packed DIBs as cairo image surfaces.  The twinkle draws the same four frames over and over, so
// the surfaces are kept by their bytes' content and made once.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <span>

namespace forms::gtk {

// An opaque RGB24 surface of the picture, owned by the cache (valid until the next call); nullptr
// for a damaged picture.
cairo_surface_t* SurfaceForDib(std::span<const uint8_t> dib);

}  // namespace forms::gtk
