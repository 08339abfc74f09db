// A normal window of another program on a Wayland desktop: a toplevel of one solid colour that
// the tree's art does not have (magenta), titled as the first argument asks.  sway tiles it over
// the whole output, as it does a lone window.  Each press that reaches it (through a window above
// it, say) is reported on its standard output ("pressed").
#include <gtk/gtk.h>

#include <cstdio>

namespace {

gboolean Fill(GtkWidget*, cairo_t* cr, gpointer) {
  cairo_set_source_rgb(cr, 1, 0, 1);
  cairo_paint(cr);
  return TRUE;
}

gboolean Pressed(GtkWidget*, GdkEventButton* event, gpointer) {
  std::printf("pressed %d %d type %d button %u time %u\n", static_cast<int>(event->x),
              static_cast<int>(event->y), event->type, event->button, event->time);
  std::fflush(stdout);
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  gdk_set_allowed_backends("wayland");
  if (!gtk_init_check(nullptr, nullptr)) return 1;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), argc > 1 ? argv[1] : "Solid window");
  gtk_widget_set_app_paintable(window, TRUE);
  g_signal_connect(window, "draw", G_CALLBACK(Fill), nullptr);
  gtk_widget_add_events(window, GDK_BUTTON_PRESS_MASK);
  g_signal_connect(window, "button-press-event", G_CALLBACK(Pressed), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show(window);
  gtk_main();
  return 0;
}
