// A dotted rectangle XOR-drawn over the whole screen (the outline of a window being dragged):
// drawing the same rectangle again erases it.  GDK draws no XOR, so this goes to Xlib.
#pragma once

#include "forms/Types.h"

namespace forms::gtk {

// `r` in the program's logical screen coordinates, as GDK gives the pointer.
void DrawFocusRectOnRoot(const Rect& r);

}  // namespace forms::gtk
