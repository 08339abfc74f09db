// The ornament's windows in a Wayland session whose compositor offers layer shell: there a
// program can neither place a window nor keep it above others, but a layer surface is placed by
// its margins from an edge of an output and stacked by its layer, as panels and desktop widgets
// are.  The tree keeps its distance to the bottom-right corner of its output, its hint to the
// top-left one.  Each belongs to one output at a time: the one it was last put on, and never
// beyond that output's edges.
//
// The tree's frames do not go through GTK's frame of the window, which draws each into a new
// shared-memory buffer and damages all of it: they are shown on a subsurface of the window in
// buffers of the program's own (LayerPictures), made once for each picture at the output's scale,
// a twinkle being an attach of one of them with the damage of what changed.  GTK's frame of the
// window itself then draws it transparent; it still comes when GDK wants one (the map, a new
// scale), and draws whatever the paint handler draws that is not one picture.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <optional>

#include "forms/gtk/DirectPaint.h"
#include "forms/gtk/GtkHandles.h"
#include "forms/gtk/LayerPictures.h"
#include "forms/gtk/ShmSubsurface.h"
#include "forms/gtk/WindowSurface.h"

namespace forms::gtk {

// Which corner of the output a layer surface keeps its distance to.
enum class LayerAnchor { kBottomRight, kTopLeft };

class LayerSurface : public WindowSurface {
 public:
  // Makes the window (not yet realized) a layer surface with a transparent background: the
  // tree's (a popup window) anchored to the bottom-right corner, its frames shown in buffers of
  // its own; the hint's (a tool window) to the top-left on the layer above all others.
  LayerSurface(WindowKind kind, GtkWindow* window, PaintFunction paint);
  ~LayerSurface() override;
  LayerSurface(const LayerSurface&) = delete;
  LayerSurface& operator=(const LayerSurface&) = delete;

  void Realized(Point) override {}
  Point Place(Point topLeft, Point size, std::optional<Point> pointer) override;
  void BeforeShow(Point) override {}
  // The outline is drawn for the eye (Draw) and is the input region for the mouse, set once for
  // each outline and scale.
  void SetOutline(const Outline& outline) override;
  void ApplyOutline() override;
  // The tree above normal windows, or below them above the wallpaper; the hint's layer is above
  // all others.
  void SetTopMost(bool topMost) override;
  // While the frames are shown in buffers of their own, a repaint is one of those shown, past
  // GTK's frame; else GTK's frame.
  void Invalidate() override;
  void Update() override;
  // GTK's frame: a paint that is one picture goes to the buffers of its own, the window drawn
  // transparent beneath them; any other on a canvas cut to the outline (LayerCanvas): the art's
  // cut-away pixels transparent, showing what is beneath.
  void Draw(cairo_t* cr, const PaintFunction& paint) override;
  // A Wayland surface learns no global position of the pointer: a point is the surface's own
  // place plus the point in the surface.
  Point ScreenPoint(Point place, double x, double y, double, double) const override;
  Point Where(Point place, Point size) const override;
  std::optional<Point> PlaceAfterScaleChange(Point size) override;
  FrameInsets Frame() const override { return {}; }
  void Configured() override {}
  // The compositor closes a layer surface whose output goes away: the window is made a layer
  // surface again, on an output that is still there.
  bool TakesCloseRequest(bool visible) override;
  bool MenusArePopupsOfIt() const override { return true; }
  uintptr_t Handle() const override;

 private:
  struct Margins {
    int x = 0, y = 0;  // from the anchor's vertical and horizontal edge
  };
  // The output for a window at that place: the one under the pointer, else the one under the
  // window's centre, else the one it is on while that is still there, else the primary.
  GdkMonitor* OutputFor(Point topLeft, Point size, std::optional<Point> pointer) const;
  // The output's rectangle in the desktop's logical pixels, or the last one known of the output
  // the surface was on when that has gone.
  GdkRectangle OutputArea() const;
  void SetMargins(Margins margins);
  // Placed on an output that GDK still lists and the compositor has not closed it on.
  bool OnALiveOutput() const;
  static gboolean ShowAgain(gpointer self);
  // The paint handler's picture shown in a buffer of its own; false where the paint is no one
  // picture or there is no buffer or subsurface for it.
  bool ShowPicture(const PaintFunction& paint);
  void PaintDirectly();
  static void OnUnmap(GtkWidget*, gpointer self);

  GtkWindow* window_;  // the peer's, which outlives this surface
  LayerAnchor anchor_;
  GObjectRef<GdkMonitor> output_;  // null until first placed
  GdkRectangle lastArea_{0, 0, 0, 0};
  Margins margins_;
  bool orphaned_ = false;  // closed by the compositor, and not placed since
  Outline outline_;
  unsigned outlineId_ = 0;  // a new one for each new outline
  SourceId showAgain_;

  PaintFunction paint_;
  bool ownBuffers_;  // the tree's frames, not the hint's text
  LayerPictures pictures_;
  // Over the window's Wayland surface while it is mapped: GDK makes a new one at each map.
  std::unique_ptr<Subsurface> subsurface_;
  struct Shown {
    unsigned serial = 0;
    int scale = 1;
  };
  std::optional<Shown> shown_;     // on the subsurface
  bool windowHasDrawing_ = false;  // GTK's frame drew the paint on the window itself
  DirectPaint directPaint_;
  SignalConnection unmapped_;
};

}  // namespace forms::gtk
