// What kind of surface a window is on the desktop: an X window the window manager manages, a
// layer surface of a Wayland compositor (the tree and its hint), or an ordinary Wayland toplevel
// (the dialogs there).  The peer handles the events, the drag, double-clicks and painting alike
// for all of them, and asks its surface, chosen once when the window is made, for whatever
// differs: how the window is placed, cut, stacked, repainted, and where its points are.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "forms/Backend.h"
#include "forms/Types.h"
#include "forms/gtk/FrameExtents.h"

namespace forms {
class Canvas;
}

namespace forms::gtk {

// A window's outline in its own logical pixels: the rectangles of the picture it keeps.
using Outline = std::vector<Rect>;

// Runs the window's paint handler on a canvas (its background first where it has one).
using PaintFunction = std::function<void(Canvas&)>;

class WindowSurface {
 public:
  virtual ~WindowSurface() = default;

  // The window has just been realized with this client size.
  virtual void Realized(Point clientSize) = 0;

  // Puts the window's top-left at a point of the screen in logical pixels, the window being of
  // the size given; pointer is where the pointer is when that is known (a drag ends there).
  // Returns where the window stands now: a surface that must keep to an output may have moved it.
  virtual Point Place(Point topLeft, Point size, std::optional<Point> pointer) = 0;
  // The window is about to be mapped (again) at that place.
  virtual void BeforeShow(Point topLeft) = 0;
  // The window has just been mapped (again), before the loop has run.
  virtual void Shown() {}
  // The outline both for the eye and for the mouse; applied again at every change of scale.
  virtual void SetOutline(const Outline& outline) = 0;
  virtual void ApplyOutline() = 0;
  virtual void SetTopMost(bool topMost) = 0;
  // A repaint soon, or at once.
  virtual void Invalidate() = 0;
  virtual void Update() = 0;
  // GTK's draw signal: runs the paint handler on a canvas drawing on cr.
  virtual void Draw(cairo_t* cr, const PaintFunction& paint) = 0;
  // Where a point of an event is on the screen: (x, y) in the window, (xRoot, yRoot) as GDK
  // reports them; place is the window's top-left as the peer knows it.
  virtual Point ScreenPoint(Point place, double x, double y, double xRoot, double yRoot) const = 0;
  // Where the window stands: place is where it was last put.  A layer surface keeps its distance
  // to its output's corner, wherever that corner is now (the output's scale or size changed).
  virtual Point Where(Point place, Point size) const = 0;
  // Where the window stands after a change of scale, where the surface can tell.
  virtual std::optional<Point> PlaceAfterScaleChange(Point size) = 0;
  // The size of the window manager's frame around the client area.
  virtual FrameInsets Frame() const = 0;
  // The window manager reconfigured the window (it may have learnt its frame now).
  virtual void Configured() = 0;
  // A request to close the window that is no user's: the surface deals with it itself (a layer
  // surface whose output went away is made anew on another).  visible: whether the window is up.
  virtual bool TakesCloseRequest(bool visible) = 0;
  // Whether a menu opened on the window is a popup of it, placed relative to it (on Wayland a
  // client has no screen to place one on), rather than a window of its own at a screen point.
  virtual bool MenusArePopupsOfIt() const = 0;
  virtual uintptr_t Handle() const = 0;
};

// Draw as most surfaces do it: the paint handler on a plain cairo canvas.
void DrawOnCairo(cairo_t* cr, const PaintFunction& paint);

// Update as most surfaces do it: what GTK's next frame would paint of a mapped window, now.
void PaintQueuedDrawingNow(GtkWindow* window);

// The surface for a window of the kind, on the display the program opened: made before the window
// is realized (a layer surface must be), the toplevel already created by the caller.
std::unique_ptr<WindowSurface> MakeWindowSurface(WindowKind kind, bool paintsBackground,
                                                 GtkWindow* window, PaintFunction paint);
// Whether windows of the kind are layer surfaces here (they are made from toplevels, not popups).
bool IsLayerSurfaceKind(WindowKind kind);

}  // namespace forms::gtk
