// The baseline of the native idle benchmark: the least a twinkling GTK 3 window can cost.  A
// window of the tree's size copies a picture kept in the X server onto itself every 500 ms (one
// CopyArea and a flush, no graphics exposures), its display opened as the program opens it.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdio>

#include "forms/gtk/Display.h"

namespace {

constexpr int kWidth = 77, kHeight = 150;

struct Twinkle {
  Display* display;
  Window window;
  Pixmap picture;
  GC gc;
};

gboolean Tick(gpointer data) {
  auto* t = static_cast<Twinkle*>(data);
  XCopyArea(t->display, t->picture, t->window, t->gc, 0, 0, kWidth, kHeight, 0, 0);
  XFlush(t->display);
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main() {
  if (!forms::gtk::OpenDisplayAsTheProgramDoes() ||
      !GDK_IS_X11_DISPLAY(gdk_display_get_default())) {
    std::fprintf(stderr, "bare_twinkle: copies on an X display; run it in scripts/with-testenv\n");
    return 1;
  }
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Bare twinkle");
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_window_set_default_size(GTK_WINDOW(window), kWidth, kHeight);
  gtk_widget_set_app_paintable(window, TRUE);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show(window);
  GdkWindow* gdk = gtk_widget_get_window(window);
  Twinkle twinkle{};
  twinkle.display = GDK_DISPLAY_XDISPLAY(gdk_window_get_display(gdk));
  twinkle.window = gdk_x11_window_get_xid(gdk);
  twinkle.picture = XCreatePixmap(twinkle.display, twinkle.window, kWidth, kHeight,
                                  DefaultDepth(twinkle.display, DefaultScreen(twinkle.display)));
  XGCValues values{};
  values.graphics_exposures = False;
  twinkle.gc = XCreateGC(twinkle.display, twinkle.window, GCGraphicsExposures, &values);
  g_timeout_add(500, Tick, &twinkle);
  gtk_main();
  return 0;
}
