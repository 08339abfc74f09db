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
