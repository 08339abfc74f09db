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

// The picture as a copy kept beside the target (in the X server when the target is a window or
// its paint buffer), made on the first draw and kept with the picture, so that drawing it again
// is a copy within the X server rather than an upload of its pixels; the picture itself for other
// targets.  On a target of a device scale N (a window on a HiDPI desktop) the copy has N by N
// device pixels for each of the picture's, of its colour, and the same device scale: drawn at
// the picture's own size it is the picture enlarged without blending, as pixel art is shown.
cairo_surface_t* SurfaceLike(cairo_surface_t* image, cairo_surface_t* target);

}  // namespace forms::gtk
