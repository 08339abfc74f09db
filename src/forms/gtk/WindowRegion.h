// A stored outline blob as the rectangles the X server shapes a window with, and the shaping.
// (A layer surface takes the same rectangles as its input region: LayerSurface.h.)
#pragma once

#include <X11/Xlib.h>
#include <gdk/gdk.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace forms::gtk {

// The blob's rectangles for XShapeCombineRectangles; nothing for a damaged blob.
std::optional<std::vector<XRectangle>> XRectanglesFromBlob(std::span<const uint8_t> blob);

// Cuts an X window to the outline (in the window's logical pixels) both for the eye and for the
// mouse: clicks outside it reach the window beneath.
void ShapeXWindow(GdkWindow* window, const std::vector<XRectangle>& outline);

}  // namespace forms::gtk
