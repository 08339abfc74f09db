// Message-loop timers as SetTimer timers of the backend's helper window: every modal loop of the
// thread dispatches their WM_TIMER, so ticks go on under message boxes, dialogs, menus and drags.
#pragma once

#include <functional>
#include <map>

#include "forms/Backend.h"
#include "forms/TimerIds.h"
#include "forms/win32/Win32Api.h"

namespace forms::win32 {

class Timers {
 public:
  // `window` receives the ticks' WM_TIMER and hands each to OnTick; it outlives the timers.
  explicit Timers(HWND window) : window_(window) {}
  ~Timers();  // stops every timer still running
  Timers(const Timers&) = delete;
  Timers& operator=(const Timers&) = delete;

  // 0 when the system has no timer left.
  TimerId Start(unsigned intervalMs, std::function<void()> onTick);
  void Stop(TimerId id);
  // A WM_TIMER of the window.
  void OnTick(UINT_PTR id);

 private:
  HWND window_;
  TimerIds ids_;
  std::map<TimerId, std::function<void()>> timers_;
};

}  // namespace forms::win32
