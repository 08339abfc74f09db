// The platform under the form layer.  Everything the forms and widgets need from the system goes
// through these interfaces, implemented by three backends: win32/ with the system's windows,
// gtk/ with GTK 3 on the Linux desktop (X11, or a Wayland compositor's layer shell), and sim/ with
// a virtual clock and a recorded screen for the tests.  Nothing above this file names a platform.
// The calls are worded as the layer's own; where the Win32 call that the layer was modelled on
// helps a reader, its name stands beside them as a note.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "forms/Types.h"

namespace forms {

// Drawing surface handed to a window's paint handler (client coordinates).
class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void FillRect(const Rect& r, TColor color) = 0;
  // Draws a packed DIB (BITMAPINFOHEADER + palette + rows), stretched to dest, opaque.
  virtual void DrawDib(std::span<const uint8_t> dib, const Rect& dest) = 0;
  // Draws text inside r (clipped); lines separated by "\r\n"; no background.
  virtual void DrawText(const std::wstring& text, const Rect& r, const TFont& font) = 0;
  // Measures text in that font: the width of its widest line and its total height.
  virtual Point TextExtent(const std::wstring& text, const TFont& font) = 0;
  // A bevel box frame; lowered draws the shadow at the top-left.
  virtual void DrawBevel(const Rect& r, bool lowered) = 0;
  // A push button face with a centred caption (pressed: sunken look).
  virtual void DrawButton(const Rect& r, const std::wstring& caption, const TFont& font,
                          bool pressed) = 0;
  // Outline and fill of a polygon (used by shaped hints).
  virtual void Polygon(const std::vector<Point>& points, TColor fill, TColor border) = 0;
  virtual void RoundRect(const Rect& r, int cornerW, int cornerH, TColor fill, TColor border) = 0;
};

// What a window tells its owner.  Client points are in the window's client area, screen points
// on the screen.
class WindowListener {
 public:
  virtual ~WindowListener() = default;
  virtual void OnPaint(Canvas&) {}
  virtual void OnMouseDown(TMouseButton, TShiftState, Point /*client*/, Point /*screen*/) {}
  virtual void OnMouseMove(TShiftState, Point /*client*/, Point /*screen*/) {}
  virtual void OnMouseUp(TMouseButton, TShiftState, Point /*client*/, Point /*screen*/) {}
  virtual void OnDoubleClick(TMouseButton, Point /*client*/, Point /*screen*/) {}
  virtual void OnMouseLeave() {}
  virtual void OnKeyDown(int /*virtualKey*/, TShiftState) {}
  // The system's close command (the title bar's close button, Alt+F4; Win32: WM_CLOSE).  The
  // listener decides what happens: the window does not close by itself.
  virtual void OnCloseRequest() {}
  virtual void OnActivate(bool /*active*/) {}
};

enum class WindowKind {
  Application,  // the hidden application window: unowned, carries the taskbar button
  Ornament,     // the ornament: borderless, owned (Win32: WS_POPUP; GTK: a toplevel)
  Dialog,       // caption, single fixed border, no system menu (the About window), owned
  Hint,         // a hint: borderless, top-most, never activated, no taskbar button (GTK: a popup)
};

struct WindowParams {
  WindowKind kind = WindowKind::Ornament;
  std::wstring caption;
  class WindowPeer* owner = nullptr;      // the application window for program forms
  bool doubleClicks = false;              // hears double-clicks (Win32: CS_DBLCLKS)
  Rect bounds;                            // window rectangle (Dialog: see clientWidth/Height)
  int clientWidth = 0, clientHeight = 0;  // Dialog: the client size wanted, bounds adjusted
  TColor background = clBtnFace;
  bool paintsBackground = true;  // false: the paint handler covers every pixel itself
  std::wstring iconResource;     // e.g. L"MAINICON"; empty: none
};

// One native window.
class WindowPeer {
 public:
  virtual ~WindowPeer() = default;  // destroys the window
  virtual void SetCaption(const std::wstring& text) = 0;
  virtual std::wstring Caption() const = 0;
  // Window rectangle in screen coordinates.
  virtual void SetBounds(const Rect& r) = 0;
  virtual Rect Bounds() const = 0;
  virtual Point ClientSize() const = 0;
  virtual void SetClientSize(int width, int height) = 0;
  // Shows the window where it stands, taking the activation (the keyboard) when `activate`
  // holds, else leaving the activation with the window that has it (Win32: ShowWindow with
  // SW_SHOWNORMAL or SW_SHOWNOACTIVATE).
  virtual void Show(bool activate) = 0;
  virtual void Hide() = 0;  // Win32: ShowWindow(SW_HIDE)
  virtual bool IsVisible() const = 0;
  virtual bool IsActive() const = 0;
  // Cuts the window to a stored region (a 32-bit byte count, then RGNDATA: rectangles in the
  // window's own pixels) for the eye and for the mouse, and redraws it; a damaged blob changes
  // nothing (Win32: SetWindowRgn).
  virtual void SetRegionData(std::span<const uint8_t> blob) = 0;
  // Keeps the window above every window that is not top-most, or lets it take its place among
  // them again; its position, size and activation do not change (Win32: SetWindowPos with
  // HWND_TOPMOST or HWND_NOTOPMOST and SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE).
  virtual void SetTopMost(bool topMost) = 0;
  // Moves the window's top-left to the point and shows it if it was hidden, without activating
  // it or changing its size or stacking: the end of an outline drag (Win32: SetWindowPos with
  // SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOSIZE).
  virtual void MoveNoActivate(Point topLeft) = 0;
  // Asks for a repaint of the whole client area, which comes later from the loop; several asks
  // paint once (Win32: InvalidateRect).
  virtual void Invalidate() = 0;
  // Paints now what is waiting to be painted, if anything (Win32: UpdateWindow).
  virtual void Update() = 0;
  // The arrow pointer over the window (Win32: SetCursor with IDC_ARROW).
  virtual void SetCursorArrow() {}
  // Holds the pointer and runs a nested loop that dispatches everything else (timers, painting)
  // until the left button is released or the hold is lost (another program took the pointer);
  // onMove sees each pointer movement in screen coordinates.  Returns the release position
  // (screen), or nothing when the hold was lost (Win32: SetCapture and a message loop until
  // WM_LBUTTONUP or the capture is gone).
  virtual std::optional<Point> TrackLeftButtonDrag(const std::function<void(Point)>& onMove) = 0;
  // Asks to hear OnMouseLeave once, the next time the pointer leaves the window (Win32:
  // TrackMouseEvent with TME_LEAVE).
  virtual void TrackMouseLeave() = 0;
  // The system's handle of the window (Win32: the HWND; GTK: the X window's id, or the
  // GdkWindow on Wayland) or a sim id, for diagnostics and owner relations.
  virtual uintptr_t Handle() const = 0;
};

// Choices for the modal dialogs.
struct OpenDialogParams {
  WindowPeer* owner = nullptr;
  std::wstring filter;  // "description|patterns|description|patterns..."
  int filterIndex = 1;
  std::wstring initialDir;
  std::wstring title;
  bool hideReadOnly = true;
  bool fileMustExist = false;
};

struct FolderDialogParams {
  WindowPeer* owner = nullptr;
  std::wstring title;             // text above the tree
  std::wstring initialSelection;  // selected when the dialog opens, if it exists as a folder
  bool fileSystemOnly = true;     // OK disabled unless a file-system folder is selected
  bool statusText = true;         // a status line (left empty)
};

struct MenuEntry {
  std::wstring caption;   // empty with separator = true for a separator
  std::wstring shortcut;  // shown right-aligned, e.g. L"Ctrl+F4"
  bool checked = false;
  bool enabled = true;
  bool separator = false;
};

struct DirectoryEntry {
  std::wstring name;  // long name
  bool directory = false;
  bool hidden = false;
  bool system = false;
};

enum class Metric { CxFullScreen, CyMaximized, CxScreen, CyScreen };

using TimerId = uint32_t;  // 0: no timer

class Backend {
 public:
  virtual ~Backend() = default;

  virtual std::unique_ptr<WindowPeer> CreateWindowPeer(const WindowParams&, WindowListener&) = 0;

  // Message-loop timers: ticks arrive on the GUI thread, also inside modal loops (dialogs, error
  // boxes, drags).  Returns 0 when the system has no timer left.
  virtual TimerId StartTimer(unsigned intervalMs, std::function<void()> onTick) = 0;
  virtual void StopTimer(TimerId) = 0;

  // Dispatches the program's events (input, painting, timers) until QuitMessageLoop.
  virtual void RunMessageLoop() = 0;
  // Asks the message loop to end once the handler that asks has returned; a modal loop running
  // meanwhile ends first, as a cancel (Win32: PostQuitMessage).
  virtual void QuitMessageLoop() = 0;

  // Modal dialogs and boxes; timers go on ticking while they are up.
  virtual void ShowErrorBox(WindowPeer* owner, const std::wstring& caption,
                            const std::wstring& text) = 0;
  virtual std::optional<std::wstring> RunOpenDialog(const OpenDialogParams&) = 0;
  virtual std::optional<std::wstring> RunFolderDialog(const FolderDialogParams&) = 0;
  // Shows a popup menu with its top-left corner at the screen point; returns the index of the
  // chosen entry, or nothing when it was dismissed.
  virtual std::optional<int> TrackPopupMenu(WindowPeer* owner, const std::vector<MenuEntry>&,
                                            Point screen) = 0;

  // The screen.
  virtual int SystemMetric(Metric) = 0;
  // The primary monitor's work area: the screen less the taskbar and other docked bars.
  virtual Rect WorkArea() = 0;
  // Who hears, on the GUI thread, that the work area or the screen's size may have changed (a
  // panel started, moved or gone, the screen resized); the metrics and WorkArea() then tell the
  // new state.  One listener: a later call replaces it, an empty function stops the calls.
  virtual void SetWorkAreaListener(std::function<void()> onChange) = 0;
  // Whether the monitors there are now show the rectangle, at least half of it (ShowsMostOf): a
  // window left where a monitor was before it went lies on none, or only a sliver of it on one
  // where the window manager pulled it back to the screen's edge.
  virtual bool ShowsOnAMonitor(const Rect& r) = 0;
  // The screen that a window opened at the point is kept on (a hint at the pointer).  By default
  // the primary monitor, as the screen's metrics give it; a backend that knows its monitors gives
  // the one under the point.
  virtual Rect ScreenAt(Point) {
    return Rect{0, 0, SystemMetric(Metric::CxScreen), SystemMetric(Metric::CyScreen)};
  }
  virtual Point CursorPos() = 0;
  // The extent of a text in a font, as a canvas would draw it (for sizing before any paint).
  virtual Point MeasureText(const std::wstring& text, const TFont& font) = 0;
  // A dotted outline of the rectangle over everything on the screen, drawn by inverting the
  // pixels, so that drawing the same rectangle again erases it (Win32: DrawFocusRect on the
  // screen's DC).  Where the platform has no screen-wide drawing (Wayland), nothing is drawn.
  virtual void DrawFocusRectOnScreen(const Rect&) = 0;

  // Opens a document with its application, or an address in the browser, as the desktop does
  // on a double-click; the result is not reported (Win32: ShellExecute with "open").
  virtual void ShellOpen(const std::wstring& target) = 0;

  // Program resources: a bitmap resource as a packed DIB, found by name regardless of case.
  virtual std::optional<std::vector<uint8_t>> LoadBitmapResource(const std::wstring& name) = 0;

  // The file system, as the folder scanner sees it.  Errors are reported as nothing / false.
  virtual bool SetCurrentDir(const std::wstring& path) = 0;
  virtual std::wstring CurrentDir() = 0;
  virtual std::optional<std::vector<DirectoryEntry>> ListDirectory(const std::wstring& path,
                                                                   const std::wstring& mask) = 0;
};

}  // namespace forms
