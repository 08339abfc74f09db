// Looking at X windows from outside, as a user's tools would: found by title, their place,
// their bounding and input shapes, and the state the window manager keeps for them.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

struct _XDisplay;  // Xlib's Display

namespace linux_e2e {

struct XRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const XRect&, const XRect&) = default;
};

enum class ShapeKind { Bounding, Input };

// One connection to the display of $DISPLAY for the queries.
class X11Windows {
 public:
  X11Windows();
  ~X11Windows();
  X11Windows(const X11Windows&) = delete;
  X11Windows& operator=(const X11Windows&) = delete;

  // The client windows (not the window manager's frames) whose title is exactly this.
  std::vector<unsigned long> FindByTitle(const std::string& title);
  // The viewable windows of that type (_NET_WM_WINDOW_TYPE_POPUP_MENU, ..._DIALOG, ...),
  // override-redirect ones included.
  std::vector<unsigned long> FindViewableOfType(const std::string& type);
  bool Viewable(unsigned long window);
  // Position on the screen and size of the window itself (inside any frame).
  XRect ScreenRect(unsigned long window);
  // The same with the window's X border around it (a window manager's frame may have one).
  XRect OuterRect(unsigned long window);
  // The shape's rectangles in window coordinates, as the X server keeps them (banded); the
  // window's whole rectangle when it has no shape of that kind.
  std::vector<XRect> Shape(unsigned long window, ShapeKind kind);
  // The atom names in _NET_WM_STATE, e.g. "_NET_WM_STATE_ABOVE".
  std::set<std::string> WmState(unsigned long window);
  std::optional<int> Pid(unsigned long window);
  // The workspace the window is on (_NET_WM_DESKTOP; kAllDesktops: every one), and the one shown.
  std::optional<unsigned long> Desktop(unsigned long window);
  std::optional<unsigned long> CurrentDesktop();
  // The work area the window manager announces (_NET_WORKAREA of the first desktop).
  std::optional<XRect> WorkArea();
  // The top-level window (a child of the root, such as a window manager's frame) that the mouse
  // reaches at a screen point, shapes considered; 0 for the bare root.
  unsigned long TopLevelAt(int x, int y);
  // The top-level window that holds this one (itself, if it is a child of the root).
  unsigned long TopLevelOf(unsigned long window);
  // The window the window manager calls active (_NET_ACTIVE_WINDOW); 0 for none.
  unsigned long ActiveWindow();
  // A window manager announces itself on the root window.
  bool WindowManagerRunning();
  // Takes away what an ended window manager left on the root window (its check window's id,
  // the work area), so that what a new one announces can be told from it.
  void ForgetEndedWindowManager();
  // Maps small windows of its own until a window manager takes one in (gives it WM_STATE);
  // false after the common deadline.  A manager that does so has finished starting.
  bool WindowManagerTakesNewWindows();

 private:
  ::_XDisplay* display_;
};

// A panel along the screen's bottom edge, as a desktop's taskbar is: a dock window that reserves
// its height (a strut), so the window manager takes it off the work area.  Gone with the object.
class BottomPanel {
 public:
  explicit BottomPanel(int height);
  ~BottomPanel();
  BottomPanel(const BottomPanel&) = delete;
  BottomPanel& operator=(const BottomPanel&) = delete;

 private:
  ::_XDisplay* display_;
  unsigned long window_ = 0;
};

inline constexpr unsigned long kAllDesktops = 0xFFFFFFFF;

// A window of one colour, gone with the object.  A backdrop lies below every other window
// (override-redirect, lowered), a known colour where the desktop shows through; an ordinary one
// is managed, asks for its place, and is on the workspace shown when it is made.
class SolidWindow {
 public:
  enum class Kind { Backdrop, Ordinary };
  SolidWindow(Kind kind, const XRect& at, unsigned long rgb);
  ~SolidWindow();
  SolidWindow(const SolidWindow&) = delete;
  SolidWindow& operator=(const SolidWindow&) = delete;
  unsigned long Id() const { return window_; }

 private:
  ::_XDisplay* display_;
  unsigned long window_ = 0;
};

// The desktop's settings manager as GNOME's and Xfce's tell every GTK program the desktop's
// scale (Gdk/WindowScalingFactor): the owner of _XSETTINGS_S0, the settings in a property of its
// window, which the programs watch, so that a change reaches them while they run.  Gone with the
// object.
class DesktopScaleSetting {
 public:
  explicit DesktopScaleSetting(int scale);
  ~DesktopScaleSetting();
  DesktopScaleSetting(const DesktopScaleSetting&) = delete;
  DesktopScaleSetting& operator=(const DesktopScaleSetting&) = delete;
  void Set(int scale);

 private:
  ::_XDisplay* display_;
  unsigned long window_ = 0;
  unsigned serial_ = 0;
};

// Whether the point lies in one of the rectangles.
bool Covers(const std::vector<XRect>& rects, int x, int y);

}  // namespace linux_e2e
