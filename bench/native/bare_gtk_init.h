// GTK opened as the program opens it: on X11, with GL switched off while the display is opened
// and not passed on to anything started later.
#pragma once

#include <gtk/gtk.h>

inline void InitGtkAsTheProgramDoes(int* argc, char*** argv) {
  gdk_set_allowed_backends("x11");
  g_setenv("GDK_GL", "disable", TRUE);
  gtk_init(argc, argv);
  g_unsetenv("GDK_GL");
}
