// The desktop's dialogs (the choosers and the error box) sized to the output they belong to, so
// that each lies whole on it with its buttons in reach, even on a small output at a HiDPI scale
// (1024 x 768 at scale 2 is 512 x 384 logical pixels, less than a file chooser asks for).
//
// Under X11 that output is the primary monitor, as it always was; the window manager places the
// dialog.  In a Wayland session with layer shell it is the tree's output: there a client can
// place no window, and a compositor that tiles (sway) tiles a toplevel unless it has a parent or
// a fixed size.  The tree, a layer surface, can be no dialog's parent, so there a dialog keeps
// the size it was given fixed until the compositor has shown it, which makes sway float it; it is
// resizable again from then on.
#pragma once

#include <gtk/gtk.h>

namespace forms::gtk {

// The output a dialog of this parent (null: none) is fitted to: under layer shell the tree's (the
// parent's when that is the tree, else the program's tree's), else the primary monitor.
GdkMonitor* OutputForDialogs(GtkWindow* parent);

// Fits a file or folder chooser (not yet shown) to the parent's output.  Where the chooser's
// smallest size is larger than the output allows, its contents scroll inside it; once shown, a
// chooser larger than the output allows gets a chooser's usual size at most, within the output.
void FitChooserToOutput(GtkWidget* chooser, GtkWindow* parent);
// Fits a message box (not yet shown) to the parent's output: a text too wide for it wraps within
// its width.
void FitMessageBoxToOutput(GtkWidget* box, GtkWindow* parent);

}  // namespace forms::gtk
