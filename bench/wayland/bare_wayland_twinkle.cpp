// The baseline of the tree on sway: a plain GTK 3 window of the tree's size on the same Wayland
// desktop that twinkles as simply as GTK lets a window do it there: every 500 ms one of four
// pictures, made once as image surfaces, painted over the whole window by its draw handler
// (GTK's own frame for each: a buffer, the paint, the damage, the commit).  sway floats it
// (bench/wayland/sway_headless.sh), so that it keeps its size rather than filling the output.
#include <gtk/gtk.h>

#include <cstdio>

namespace {

constexpr int kWidth = 77, kHeight = 150;

struct Twinkle {
  GtkWidget* window = nullptr;
  cairo_surface_t* frames[4] = {};
  int shown = 0;
};

gboolean Draw(GtkWidget*, cairo_t* cr, gpointer data) {
  auto* t = static_cast<Twinkle*>(data);
  cairo_set_source_surface(cr, t->frames[t->shown], 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  return TRUE;
}

gboolean Tick(gpointer data) {
  auto* t = static_cast<Twinkle*>(data);
  t->shown = (t->shown + 1) % 4;
  gtk_widget_queue_draw(t->window);
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main() {
  gdk_set_allowed_backends("wayland");
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "bare_wayland_twinkle: no Wayland display\n");
    return 1;
  }
  Twinkle twinkle;
  for (int i = 0; i < 4; ++i) {
    twinkle.frames[i] = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(twinkle.frames[i]);
    cairo_set_source_rgb(cr, 0.1, 0.4 + 0.1 * i, 0.1);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  twinkle.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(twinkle.window), "Bare twinkle");
  gtk_window_set_decorated(GTK_WINDOW(twinkle.window), FALSE);
  gtk_window_set_resizable(GTK_WINDOW(twinkle.window), FALSE);
  gtk_widget_set_size_request(twinkle.window, kWidth, kHeight);
  gtk_widget_set_app_paintable(twinkle.window, TRUE);
  g_signal_connect(twinkle.window, "draw", G_CALLBACK(Draw), &twinkle);
  g_signal_connect(twinkle.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show(twinkle.window);
  g_timeout_add(500, Tick, &twinkle);
  gtk_main();
  return 0;
}
