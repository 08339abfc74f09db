// One real window: the WindowPeer of a form on a GtkWindow, with the signal handlers that turn
// GDK's events into the listener's.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <vector>

#include "forms/Backend.h"
#include "forms/gtk/FrameExtents.h"
#include "forms/gtk/GtkHandles.h"
#include "forms/gtk/WindowSurface.h"

namespace forms::gtk {

class GtkWindowPeer : public WindowPeer {
 public:
  // Creates the window (hidden, realized: its surface on the display exists from the start).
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

  // Where the window stands on the screen (its frame's top-left), in logical pixels.
  Point Position() const;
  WindowKind Kind() const { return params_.kind; }
  // Whether a menu opened on it is a popup of it (WindowSurface::MenusArePopupsOfIt).
  bool MenusArePopupsOfIt() const { return surface_->MenusArePopupsOfIt(); }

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

  // The paint handler on a canvas, the window's background first where it has one.
  void Paint(Canvas& canvas);

  // Whether a press is the second of a double-click (only windows that ask for them hear one).
  bool IsDoubleClick(const GdkEventButton& event);
  // pointer: where the pointer is, when a drag that ended there put the window here.
  void ApplyPositionAndSize(std::optional<Point> pointer = std::nullopt);
  Insets FrameSize() const;
  // Where a point of an event is on the screen (the surface knows how it learns that).
  Point ScreenPoint(double x, double y, double xRoot, double yRoot) const;

  WindowParams params_;
  WindowListener& listener_;
  OwnedToplevel window_;
  Point position_;      // the frame's top-left on the screen
  Point client_;        // the client area's size
  bool shown_ = false;  // the Application window is never mapped: its state lives here
  bool trackingLeave_ = false;
  std::unique_ptr<WindowSurface> surface_;  // what kind of window it is on this desktop
  Drag* drag_ = nullptr;                    // the drag loop running on this window, if any
  std::optional<Point> dragEnd_;            // where the last drag ended, until the window moves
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
