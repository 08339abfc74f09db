// The desktop's choosers sized to the output they belong to, so that each lies whole on it with
// its buttons in reach, even on a small output at a HiDPI scale (1024 x 768 at scale 2 is
// 512 x 384 logical pixels, less than a file chooser asks for).  (A message box is of a fixed
// size, which the toolkit keeps within the output and a compositor floats: it needs none of this.)
//
// Under X11 that output is the primary monitor, as it always was; the window manager places the
// dialog.  In a Wayland session with layer shell it is the tree's output: there a client can
// place no window, and a compositor that tiles (sway) tiles a toplevel unless it has a parent or
// a fixed size.  The tree, a layer surface, can be no dialog's parent, so there a chooser keeps
// the size it was given fixed until the compositor has shown it, which makes sway float it; it is
// resizable again from then on.
#pragma once

#include <gtk/gtk.h>

namespace forms::gtk {

// Fits a file or folder chooser (not yet shown) to its parent's output: the tree's under layer
// shell, the primary monitor without it or without a parent.  Where the chooser's smallest size
// is larger than the output allows, its contents scroll inside it; once shown, a chooser larger
// than the output allows gets a chooser's usual size at most, within the output.
void FitChooserToOutput(GtkWidget* chooser, GtkWindow* parent);

}  // namespace forms::gtk
