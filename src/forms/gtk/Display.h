// The program's one display: opened the way the program opens it, the kind of session that
// turned out to be, and the monitor the ornament belongs to.
#pragma once

#include <gdk/gdk.h>

#include <vector>

namespace forms::gtk {

// Opens GDK's default display: its Wayland backend when the session is Wayland and the compositor
// offers layer shell (the tree is a layer surface there), else its X11 backend (also XWayland
// under a Wayland compositor without layer shell, whose own windows can neither place themselves
// nor stay above others).  GL is kept out unless the user chose otherwise (GDK_GL).  False when no
// display opens.  The benchmarks' bare GTK programs open theirs with it too, so that they are
// measured as the program is.
bool OpenDisplayAsTheProgramDoes();

// Whether the display opened is the Wayland compositor's with layer shell.
bool OnLayerShell();

// The primary monitor, or the first where the display names none; null without a display.
GdkMonitor* PrimaryMonitor();

// The display's monitors now, in GDK's order; none without a display.
std::vector<GdkMonitor*> Monitors();

// Whether GDK still lists the monitor (one that went may still be referenced).
bool IsListed(GdkMonitor* monitor);

}  // namespace forms::gtk
