// A stored outline blob as the outline of a window, and the X server's shaping of a window to it.
// (A layer surface takes the same outline as its input region: LayerSurface.h.)
#pragma once

#include <gdk/gdk.h>

#include <cstdint>
#include <optional>
#include <span>

#include "forms/gtk/WindowSurface.h"

namespace forms::gtk {

// The blob's rectangles; nothing for a damaged blob.
std::optional<Outline> OutlineFromBlob(std::span<const uint8_t> blob);

// Cuts an X window to the outline (in the window's logical pixels) both for the eye and for the
// mouse: clicks outside it reach the window beneath.
void ShapeXWindow(GdkWindow* window, const Outline& outline);

}  // namespace forms::gtk
