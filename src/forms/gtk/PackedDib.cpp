#include "forms/gtk/PackedDib.h"

#include <cairo-xlib.h>

#include <list>
#include <string_view>
#include <utility>

#include "forms/gtk/GtkHandles.h"
#include "imaging/Dib.h"
#include "imaging/ImagingError.h"

namespace forms::gtk {

namespace {

UniqueSurface MakeSurface(const imaging::IndexedImage& image) {
  UniqueSurface surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width(), image.height()));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < image.width(); ++x) {
      const imaging::Rgb& c = image.ColourAt(x, y);
      row[x] = (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue;
    }
  }
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

struct CachedSurface {
  std::string bytes;  // the DIB itself: a hash alone could mistake one picture for another
  UniqueSurface surface;
};

// A handful of pictures are drawn (the four frames, the About window's image); eight is room.
constexpr size_t kCacheSize = 8;

}  // namespace

cairo_surface_t* SurfaceForDib(std::span<const uint8_t> dib) {
  static std::list<CachedSurface> cache;  // most recently used first
  const std::string_view bytes(reinterpret_cast<const char*>(dib.data()), dib.size());
  for (auto it = cache.begin(); it != cache.end(); ++it) {
    if (it->bytes == bytes) {
      cache.splice(cache.begin(), cache, it);
      return cache.front().surface.get();
    }
  }
  UniqueSurface surface;
  try {
    surface = MakeSurface(imaging::DecodeDib(dib));
  } catch (const imaging::ImagingError&) {
    return nullptr;  // a damaged picture draws nothing rather than reading past its end
  }
  if (!surface) return nullptr;
  cache.push_front(CachedSurface{std::string(bytes), std::move(surface)});
  if (cache.size() > kCacheSize) cache.pop_back();
  return cache.front().surface.get();
}

cairo_surface_t* SurfaceLike(cairo_surface_t* image, cairo_surface_t* target) {
  static const cairo_user_data_key_t kServerCopy{};
  if (!target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_XLIB) return image;
  double scaleX = 1, scaleY = 1;
  cairo_surface_get_device_scale(target, &scaleX, &scaleY);
  auto* copy = static_cast<cairo_surface_t*>(cairo_surface_get_user_data(image, &kServerCopy));
  // One display and one screen's visual for the whole program: a copy made for one window
  // serves every window of the same scale.
  if (copy && cairo_xlib_surface_get_display(copy) == cairo_xlib_surface_get_display(target) &&
      cairo_xlib_surface_get_screen(copy) == cairo_xlib_surface_get_screen(target)) {
    double copyX = 1, copyY = 1;
    cairo_surface_get_device_scale(copy, &copyX, &copyY);
    if (copyX == scaleX && copyY == scaleY) return copy;
  }
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  // A similar surface has the target's device scale and as many device pixels as that needs.
  UniqueSurface made(cairo_surface_create_similar(target, CAIRO_CONTENT_COLOR, width, height));
  if (cairo_surface_status(made.get()) != CAIRO_STATUS_SUCCESS) return image;
  {
    const UniqueCairo cr(cairo_create(made.get()));
    cairo_set_source_surface(cr.get(), image, 0, 0);
    // Each pixel of the picture becomes a block of its own colour, not a blend with its
    // neighbours.
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_NEAREST);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
  }
  cairo_surface_flush(made.get());  // complete in the server before anyone copies from it directly
  // Freed with the picture when the cache lets it go, or when a copy of another scale replaces
  // it.
  if (cairo_surface_set_user_data(image, &kServerCopy, made.get(), [](void* s) {
        cairo_surface_destroy(static_cast<cairo_surface_t*>(s));
      }) != CAIRO_STATUS_SUCCESS)
    return image;
  return made.release();  // the picture holds it now
}

}  // namespace forms::gtk
