#include "forms/gtk/WindowSurface.h"

#include <utility>

#include "forms/gtk/CairoCanvas.h"
#include "forms/gtk/Display.h"
#include "forms/gtk/LayerSurface.h"
#include "forms/gtk/WaylandToplevel.h"
#include "forms/gtk/X11Surface.h"

namespace forms::gtk {

void DrawOnCairo(cairo_t* cr, const PaintFunction& paint) {
  CairoCanvas canvas(cr);
  paint(canvas);
}

void PaintQueuedDrawingNow(GtkWindow* window) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  if (!gdk || !gtk_widget_get_mapped(GTK_WIDGET(window))) return;
  // Painting now rather than at the next frame is exactly what the deprecated call does.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gdk_window_process_updates(gdk, TRUE);
  G_GNUC_END_IGNORE_DEPRECATIONS
}

bool IsLayerSurfaceKind(WindowKind kind) {
  // The tree and its hint: the windows that must keep a place and stay above others.
  return OnLayerShell() && (kind == WindowKind::Ornament || kind == WindowKind::Hint);
}

std::unique_ptr<WindowSurface> MakeWindowSurface(WindowKind kind, bool paintsBackground,
                                                 GtkWindow* window, PaintFunction paint) {
  if (IsLayerSurfaceKind(kind))
    return std::make_unique<LayerSurface>(kind, window, std::move(paint));
  if (OnLayerShell()) return std::make_unique<WaylandToplevel>(kind, window);
  return std::make_unique<X11Surface>(kind, paintsBackground, window, std::move(paint));
}

}  // namespace forms::gtk
