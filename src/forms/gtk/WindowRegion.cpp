#include "forms/gtk/WindowRegion.h"

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#include <gdk/gdkx.h>

#include <vector>

#include "forms/gtk/DeviceScale.h"
#include "imaging/ImagingError.h"
#include "imaging/RegionBlob.h"

namespace forms::gtk {

std::optional<Outline> OutlineFromBlob(std::span<const uint8_t> blob) {
  std::vector<imaging::Rect> rects;
  try {
    rects = imaging::DecodeRegionBlob(blob);  // the same checks as every other reader of blobs
  } catch (const imaging::ImagingError&) {
    return std::nullopt;
  }
  Outline outline;
  outline.reserve(rects.size());
  for (const imaging::Rect& r : rects) outline.push_back(Rect{r.left, r.top, r.right, r.bottom});
  return outline;
}

void ShapeXWindow(GdkWindow* window, const Outline& outline) {
  // The shape is given to the X server alone, which clips for free: a shape that GDK knows of is
  // also a clip of a few hundred rectangles that every repaint computes.  The server counts
  // device pixels: at a scale of N each pixel of the outline is N by N, as each pixel of the
  // picture is drawn.
  std::vector<XRectangle> boxes;
  boxes.reserve(outline.size());
  for (const Rect& r : outline)
    boxes.push_back(XRectangle{static_cast<short>(r.left), static_cast<short>(r.top),
                               static_cast<unsigned short>(r.Width()),
                               static_cast<unsigned short>(r.Height())});
  std::vector<XRectangle> device = ScaledRectangles(boxes, gdk_window_get_scale_factor(window));
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_window_get_display(window));
  const ::Window xid = gdk_x11_window_get_xid(window);
  const int count = static_cast<int>(device.size());
  XShapeCombineRectangles(display, xid, ShapeBounding, 0, 0, device.data(), count, ShapeSet,
                          Unsorted);
  XShapeCombineRectangles(display, xid, ShapeInput, 0, 0, device.data(), count, ShapeSet, Unsorted);
}

}  // namespace forms::gtk
