// A picture cut to a window's outline: the picture's pixels inside it, transparent outside it,
// each pixel of the picture a block of N by N device pixels of its own colour at a device scale
// N.  Made once for a picture that is shown again and again, so that showing it is one copy.
#pragma once

#include <cairo.h>

#include "forms/gtk/WindowSurface.h"

namespace forms::gtk {

// Draws `image` (the picture as it would stand at `dest` of the window) into `target`, an ARGB32
// image surface of dest's size in logical pixels whose device scale says N, over whatever it
// holds: the picture stretched to dest inside the outline (window coordinates), transparent
// everywhere else.
void DrawCutToOutline(cairo_surface_t* target, cairo_surface_t* image, const Rect& dest,
                      const Outline& outline);

}  // namespace forms::gtk
