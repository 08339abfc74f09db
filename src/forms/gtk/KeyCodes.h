// GDK's key values as the layer's virtual-key codes (vkEscape and its kin, forms/Types.h).
#pragma once

#include <gdk/gdk.h>

namespace forms::gtk {

// 0 for a key the layer has no code for.
int VirtualKeyOf(guint keyval);

}  // namespace forms::gtk
