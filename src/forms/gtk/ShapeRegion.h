// A stored outline blob as the rectangles the X server shapes a window with.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace forms::gtk {

// The blob's rectangles for XShapeCombineRectangles; nothing for a damaged blob.
std::optional<std::vector<XRectangle>> XRectanglesFromBlob(std::span<const uint8_t> blob);

}  // namespace forms::gtk
