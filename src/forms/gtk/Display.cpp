#include "forms/gtk/Display.h"

#include <algorithm>

#include <gtk-layer-shell/gtk-layer-shell.h>
#include <gtk/gtk.h>

namespace forms::gtk {

namespace {

bool layerShell = false;

bool OpenWith(const char* backends) {
  gdk_set_allowed_backends(backends);
  // GTK opens the default display here; when an earlier try found none, it tries again.
  return gtk_init_check(nullptr, nullptr) != FALSE;
}

void IgnoreWarning(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

// gtk-layer-shell warns when the compositor has no layer shell; the program then takes XWayland,
// which is no fault for the user to read about.
bool LayerShellOffered() {
  const guint handler = g_log_set_handler(nullptr, G_LOG_LEVEL_WARNING, IgnoreWarning, nullptr);
  const bool offered = gtk_layer_is_supported() != FALSE;
  g_log_remove_handler(nullptr, handler);
  return offered;
}

bool OpenForOrnament() {
  if (g_getenv("WAYLAND_DISPLAY") && OpenWith("wayland")) {
    if (LayerShellOffered()) {
      layerShell = true;
      return true;
    }
    // The compositor cannot keep the tree in its corner or above others: its X11 server can,
    // through the compositor's window manager.
    gdk_display_close(gdk_display_get_default());
  }
  return OpenWith("x11");
}

}  // namespace

bool OpenDisplayAsTheProgramDoes() {
  // Everything is drawn with cairo; GL is never used.  GDK would still ask the X server's GL for
  // the best visuals as it opens the display, which loads the GL driver (under Mesa's software
  // renderer, LLVM: some 55 MB resident).  GDK reads the switch only here; the programs the
  // desktop starts for us (the browser) do not inherit it.
  const bool glChosen = g_getenv("GDK_GL") != nullptr;
  if (!glChosen) g_setenv("GDK_GL", "disable", TRUE);
  const bool opened = OpenForOrnament();
  if (!glChosen) g_unsetenv("GDK_GL");
  return opened;
}

bool OnLayerShell() {
  return layerShell;
}

GdkMonitor* PrimaryMonitor() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return nullptr;
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  return monitor ? monitor : gdk_display_get_monitor(display, 0);
}

std::vector<GdkMonitor*> Monitors() {
  GdkDisplay* display = gdk_display_get_default();
  const int count = display ? gdk_display_get_n_monitors(display) : 0;
  std::vector<GdkMonitor*> monitors;
  for (int i = 0; i < count; ++i) monitors.push_back(gdk_display_get_monitor(display, i));
  return monitors;
}

bool IsListed(GdkMonitor* monitor) {
  const std::vector<GdkMonitor*> monitors = Monitors();
  return monitor && std::find(monitors.begin(), monitors.end(), monitor) != monitors.end();
}

}  // namespace forms::gtk
