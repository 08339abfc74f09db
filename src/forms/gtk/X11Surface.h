// A window on an X11 display: placed by moving it, cut by the X server's shape, kept above by
// the window manager, framed by it when it has a caption, and (where the paint handler covers
// every pixel) repainted straight onto the X window, outside GTK's frame clock: a change of the
// picture is then one copy in the X server.
#pragma once

#include <gtk/gtk.h>

#include "forms/gtk/DirectPaint.h"
#include "forms/gtk/GtkHandles.h"
#include "forms/gtk/WindowSurface.h"

namespace forms::gtk {

class X11Surface : public WindowSurface {
 public:
  X11Surface(WindowKind kind, bool paintsBackground, GtkWindow* window, PaintFunction paint);
  ~X11Surface() override;
  X11Surface(const X11Surface&) = delete;
  X11Surface& operator=(const X11Surface&) = delete;

  void Realized(Point clientSize) override;
  Point Place(Point topLeft, Point size, std::optional<Point> pointer) override;
  void BeforeShow(Point topLeft) override;
  void Shown() override;
  void SetOutline(const Outline& outline) override;
  void ApplyOutline() override;
  void SetTopMost(bool topMost) override;
  void Invalidate() override;
  void Update() override;
  void Draw(cairo_t* cr, const PaintFunction& paint) override { DrawOnCairo(cr, paint); }
  Point ScreenPoint(Point place, double x, double y, double xRoot, double yRoot) const override;
  Point Where(Point place, Point) const override { return place; }
  std::optional<Point> PlaceAfterScaleChange(Point size) override;
  FrameInsets Frame() const override;
  void Configured() override;
  bool TakesCloseRequest(bool) override { return false; }
  bool MenusArePopupsOfIt() const override { return false; }
  uintptr_t Handle() const override;

 private:
  GtkWidget* Widget() const { return GTK_WIDGET(window_); }
  bool PaintsDirectly() const;
  void PaintDirectNow();

  WindowKind kind_;
  bool paintsBackground_;
  GtkWindow* window_;  // the peer's, which outlives this surface
  PaintFunction paint_;
  Point size_;                   // the client area's, as last placed
  FrameInsets knownInsets_;      // a framed window's, once the window manager told them
  Outline outline_;              // empty: none
  DirectPaint directPaint_;      // a pending direct repaint
  UniqueSurface windowSurface_;  // the X window itself, for direct repaints
  int surfaceScale_ = 1;         // the device scale windowSurface_ was made for
};

}  // namespace forms::gtk
