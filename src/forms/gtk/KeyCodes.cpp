/*
 * Turns a GDK key value into a virtual-key code: by offset for letters, digits and function keys,
 * which GDK numbers consecutively, and case by case for the rest.
 */
#include "forms/gtk/KeyCodes.h"

#include "forms/Types.h"

namespace forms::gtk {

int VirtualKeyOf(guint keyval) {
  const guint upper = gdk_keyval_to_upper(keyval);
  // Both cases of a letter give the capital's code: GDK_KEY_c is raised to GDK_KEY_C, two past
  // GDK_KEY_A, and returns 'C'.
  if (upper >= GDK_KEY_A && upper <= GDK_KEY_Z) return static_cast<int>('A' + (upper - GDK_KEY_A));
  if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9)
    return static_cast<int>('0' + (keyval - GDK_KEY_0));
  // Relies on consecutive codes from vkF1 on: GDK_KEY_F3 gives vkF1 + 2.
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24)
    return vkF1 + static_cast<int>(keyval - GDK_KEY_F1);
  switch (keyval) {
    case GDK_KEY_BackSpace:
      return vkBack;
    case GDK_KEY_Tab:
    // Shift+Tab usually arrives as this value, not as GDK_KEY_Tab.
    case GDK_KEY_ISO_Left_Tab:
      return vkTab;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
      return vkReturn;
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R:
      return vkShift;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R:
      return vkControl;
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R:
      return vkMenu;
    case GDK_KEY_Pause:
      return vkPause;
    case GDK_KEY_Escape:
      return vkEscape;
    case GDK_KEY_space:
      return vkSpace;
    case GDK_KEY_Page_Up:
      return vkPrior;
    case GDK_KEY_Page_Down:
      return vkNext;
    case GDK_KEY_End:
      return vkEnd;
    case GDK_KEY_Home:
      return vkHome;
    case GDK_KEY_Left:
      return vkLeft;
    case GDK_KEY_Up:
      return vkUp;
    case GDK_KEY_Right:
      return vkRight;
    case GDK_KEY_Down:
      return vkDown;
    case GDK_KEY_Insert:
      return vkInsert;
    case GDK_KEY_Delete:
      return vkDelete;
    // The keypad's digits also end here, as their values differ from GDK_KEY_0 to GDK_KEY_9.
    default:
      return 0;
  }
}

}  // namespace forms::gtk
