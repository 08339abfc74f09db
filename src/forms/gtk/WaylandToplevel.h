// An ordinary window of a Wayland session (the dialogs, About, the error box next to the tree's
// layer surfaces): the compositor places and stacks it, GTK paints it through its frames, and a
// point of an event is known only within the window.
#pragma once

#include <gtk/gtk.h>

#include "forms/gtk/WindowSurface.h"

namespace forms::gtk {

class WaylandToplevel : public WindowSurface {
 public:
  WaylandToplevel(WindowKind kind, GtkWindow* window) : kind_(kind), window_(window) {}

  void Realized(Point) override {}
  // Asked for all the same: a compositor may honour it, and the place is the window's own.
  Point Place(Point topLeft, Point, std::optional<Point>) override;
  void BeforeShow(Point topLeft) override;
  void SetOutline(const Outline&) override {}  // only the tree has one, a layer surface here
  void ApplyOutline() override {}
  void SetTopMost(bool topMost) override;
  void Invalidate() override;
  void Update() override;
  void Draw(cairo_t* cr, const PaintFunction& paint) override { DrawOnCairo(cr, paint); }
  Point ScreenPoint(Point place, double x, double y, double, double) const override;
  Point Where(Point place, Point) const override { return place; }
  std::optional<Point> PlaceAfterScaleChange(Point) override { return std::nullopt; }
  FrameInsets Frame() const override;
  void Configured() override;
  bool TakesCloseRequest(bool) override { return false; }
  bool MenusArePopupsOfIt() const override { return true; }
  uintptr_t Handle() const override;

 private:
  WindowKind kind_;
  GtkWindow* window_;  // the peer's, which outlives this surface
  FrameInsets knownInsets_;
};

}  // namespace forms::gtk
