// Notices the pointer coming back onto a window it has left, when the system says nothing of it.
//
// Under Wine the system knows where the pointer is only from what its own windows see: while the
// pointer is over the bare desktop or another program, the position it keeps is the last one seen
// on one of ours.  A pointer that comes back to exactly that point is no movement to it, so the
// window gets no WM_MOUSEMOVE, and a form that learns of the pointer from mouse moves never hears
// that it is back (a hint, for one, never comes again).  A window that has heard WM_MOUSELEAVE
// therefore looks at the pointer a few times a second until it is on the window again.
#pragma once

#include <optional>

#include "forms/Types.h"
#include "forms/win32/Win32Api.h"

namespace forms::win32 {

class PointerReturnWatch {
 public:
  // The id of the watch's WM_TIMER on the window (a window has no other timer of its own).
  static constexpr UINT_PTR kTimerId = 1;
  // A pointer coming back is noticed within this, less than half a hint's pause.  A watch runs
  // whenever the pointer is away from the window: about 0.15 % of a core for the program and
  // 0.1 % for the wineserver and X server together (bench/idle, PINEWINK_IDLE_AFTER_VISIT=1).
  static constexpr UINT kIntervalMs = 200;

  void Start(HWND window);
  void Stop();
  bool Running() const { return window_ != nullptr; }

  // At each tick: the pointer's screen position once it is back on the window (and the watch
  // stops); nothing while it is elsewhere, while the window is disabled or a menu or a drag holds
  // the mouse, or once the window is hidden (the watch stops).
  std::optional<Point> Tick();

 private:
  HWND window_ = nullptr;
};

}  // namespace forms::win32
