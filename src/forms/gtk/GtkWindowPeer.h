// One real window: the WindowPeer of a form on a GtkWindow, with the signal handlers that turn
// GDK's events into the listener's.
#pragma once

#include <X11/Xlib.h>
#include <gtk/gtk.h>

#include <memory>
#include <vector>

#include "forms/Backend.h"
#include "forms/gtk/FrameExtents.h"
#include "forms/gtk/GtkHandles.h"
#include "forms/gtk/LayerSurface.h"

namespace forms::gtk {

class GtkWindowPeer : public WindowPeer {
 public:
  // Creates the window (hidden, realized: it has its X window from the start).
  GtkWindowPeer(const WindowParams& params, WindowListener& listener);
  ~GtkWindowPeer() override;
  GtkWindowPeer(const GtkWindowPeer&) = delete;
  GtkWindowPeer& operator=(const GtkWindowPeer&) = delete;

  void SetCaption(const std::wstring& text) override;
  std::wstring Caption() const override;
  void SetBounds(const Rect& r) override;
  Rect Bounds() const override;
  Point ClientSize() const override;
  void SetClientSize(int width, int height) override;
  void Show(bool activate) override;
  void Hide() override;
  bool IsVisible() const override;
  bool IsActive() const override;
  void SetRegionData(std::span<const uint8_t> blob) override;
  void SetTopMost(bool topMost) override;
  void MoveNoActivate(Point topLeft) override;
  void Invalidate() override;
  void Update() override;
  void SetCursorArrow() override;
  std::optional<Point> TrackLeftButtonDrag(const std::function<void(Point)>& onMove) override;
  void TrackMouseLeave() override;
  uintptr_t Handle() const override;

  GtkWindow* Window() const { return GTK_WINDOW(window_.Get()); }
  GtkWidget* Widget() const { return window_.Get(); }

  // Runs the direct repaints that handlers asked for, at once: a timer's tick paints what it
  // changed as it returns, in the same turn of the loop, instead of waking it once more.
  static void PaintPendingNow();
  WindowKind Kind() const { return params_.kind; }

 private:
  struct Drag;
  using Insets = FrameInsets;

  static gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer self);
  static gboolean OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean OnButtonRelease(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self);
  static gboolean OnLeave(GtkWidget*, GdkEventCrossing* event, gpointer self);
  static gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self);
  static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean OnGrabBroken(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean OnConfigure(GtkWidget*, GdkEventConfigure* event, gpointer self);
  static void OnActiveChanged(GObject*, GParamSpec*, gpointer self);
  static void OnRealize(GtkWidget*, gpointer self);
  static void OnScaleChanged(GObject*, GParamSpec*, gpointer self);
  static gboolean OnDirectPaint(gpointer self);

  // The paint handler on a cairo context, the window's background first where it has one.
  void Paint(cairo_t* cr);
  void Paint(Canvas& canvas);
  // A window whose handler covers every pixel is repainted straight onto its X window, outside
  // GTK's frame clock: a change of the picture is then one copy in the X server.
  bool PaintsDirectly() const;
  void PaintDirectNow();
  void CancelDirectPaint();

  // Whether a press is the second of a double-click (only windows that ask for them hear one).
  bool IsDoubleClick(const GdkEventButton& event);
  void ApplyPositionAndSize();
  // Gives the X server the outline at the window's scale, for the eye and for the mouse.
  void ApplyShape();
  Insets FrameSize() const;
  // Where a point of an event is on the screen.  A Wayland surface learns no global position of
  // the pointer: there it is the surface's own place plus the point in the surface.
  Point ScreenPoint(double x, double y, double xRoot, double yRoot) const;

  WindowParams params_;
  WindowListener& listener_;
  OwnedToplevel window_;
  Point position_;      // the frame's top-left on the screen
  Point client_;        // the client area's size
  bool shown_ = false;  // the Application window is never mapped: its state lives here
  bool trackingLeave_ = false;
  Insets knownInsets_;
  bool layer_ = false;  // a layer surface (the tree and its hint in a layer-shell session)
  LayerAnchor anchor_ = LayerAnchor::kBottomRight;
  Drag* drag_ = nullptr;             // the drag loop running on this window, if any
  SourceId directPaint_;             // the idle source of a pending direct repaint
  UniqueSurface windowSurface_;      // the X window itself, for direct repaints
  int surfaceScale_ = 1;             // the device scale windowSurface_ was made for
  std::vector<XRectangle> outline_;  // the shape in logical pixels; empty: none
  struct LastPress {
    guint button = 0;
    guint32 time = 0;
    double x = 0, y = 0;
  } lastPress_;
  // Cleared by the destructor, so that a nested loop running on this window's behalf (the drag)
  // can tell that its window went away under it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace forms::gtk
