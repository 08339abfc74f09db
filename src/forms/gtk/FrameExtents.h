// The size of the frame the window manager puts around a decorated window, asked before the
// window is shown (_NET_REQUEST_FRAME_EXTENTS), so that a window placed by its outer rectangle
// (centred on the screen, say) lands where it was meant to from the start.
#pragma once

#include <gtk/gtk.h>

#include <optional>

namespace forms::gtk {

struct FrameInsets {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// In the program's logical pixels.  Nothing when no window manager answers the question (none runs,
// or it does not know it). The window must be realized.
std::optional<FrameInsets> RequestFrameExtents(GtkWidget* window);

// The frame as GDK knows it now that the window is configured (a decorated window learns the size
// of the window manager's frame once it has one); nothing while it has none.
std::optional<FrameInsets> FrameInsetsNow(GtkWidget* window);

}  // namespace forms::gtk
