// The ornament's windows in a Wayland session whose compositor offers layer shell: there a
// program can neither place a window nor keep it above others, but a layer surface is placed by
// its margins from an edge of the output and stacked by its layer, as panels and desktop widgets
// are.  Everything here is used only on that path; under X11 the windows are ordinary GDK
// windows placed and stacked through the window manager.
#pragma once

#include <X11/Xlib.h>  // XRectangle, the outline's form on both paths
#include <gtk/gtk.h>

#include <vector>

#include "forms/Types.h"

namespace forms::gtk {

// Which corner of the output a layer surface keeps its distance to.
enum class LayerAnchor { kBottomRight, kTopLeft };

// Makes a window (not yet realized) a layer surface with a transparent background: the tree's
// anchored to the bottom-right corner, the hint's to the top-left on the layer above all others.
void MakeLayerSurface(GtkWindow* window, LayerAnchor anchor);
// The tree above normal windows, or below them above the wallpaper.
void SetLayerAbove(GtkWindow* window, bool above);
// Puts the surface's top-left at a point of the output in logical pixels, by its margins from its
// anchor (the size is the window's).
void PlaceLayerSurface(GtkWindow* window, LayerAnchor anchor, Point topLeft, Point size);
// The outline as the surface's input region: a click outside it reaches the window beneath.
void SetLayerInputOutline(GtkWidget* window, const std::vector<XRectangle>& outline);
// Clears the whole surface to transparent and clips what is drawn next to the outline: the art's
// cut-away pixels show what is beneath.
void ClipToOutline(cairo_t* cr, const std::vector<XRectangle>& outline);

}  // namespace forms::gtk
