/*
 * Converts between GDK's logical pixels and the X screen's device pixels by one integer factor.
 */
#include "forms/gtk/DeviceScale.h"

#include <gdk/gdk.h>

#include <algorithm>

namespace forms::gtk {

int ScreenScaleFactor() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return 1;
  GdkWindow* root = gdk_screen_get_root_window(gdk_display_get_default_screen(display));
  // Never below 1, so callers can multiply by it unconditionally.
  return root ? std::max(gdk_window_get_scale_factor(root), 1) : 1;
}

std::vector<XRectangle> ScaledRectangles(const std::vector<XRectangle>& rects, int scale) {
  std::vector<XRectangle> scaled;
  scaled.reserve(rects.size());
  for (const XRectangle& r : rects)
    scaled.push_back(XRectangle{static_cast<short>(r.x * scale), static_cast<short>(r.y * scale),
                                static_cast<unsigned short>(r.width * scale),
                                static_cast<unsigned short>(r.height * scale)});
  return scaled;
}

Rect ToDevicePixels(const Rect& r, int scale) {
  // Scaling the edges rather than the size keeps adjoining rectangles adjoining: at scale 2, an
  // edge at 5 becomes 10 for both neighbours.
  return Rect{r.left * scale, r.top * scale, r.right * scale, r.bottom * scale};
}

}  // namespace forms::gtk
