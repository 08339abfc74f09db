// The backend's own hidden window: it receives the timers' WM_TIMER (which every modal loop of
// the thread dispatches, so ticks go on under message boxes, dialogs, menus and drags), hears the
// system's broadcasts that the work area or the display changed (sent to every top-level window,
// hidden ones too), and owns popup menus that have no window of the program to hang on.
#pragma once

#include <functional>
#include <map>
#include <utility>

#include "forms/Backend.h"
#include "forms/TimerIds.h"
#include "forms/win32/Win32Api.h"

namespace forms::win32 {

class HelperWindow {
 public:
  HelperWindow();  // throws std::runtime_error when the system refuses the window
  ~HelperWindow();
  HelperWindow(const HelperWindow&) = delete;
  HelperWindow& operator=(const HelperWindow&) = delete;

  HWND Hwnd() const { return hwnd_; }

  // 0 when the system has no timer left.
  TimerId StartTimer(unsigned intervalMs, std::function<void()> onTick);
  void StopTimer(TimerId id);

  // Called on WM_SETTINGCHANGE with SPI_SETWORKAREA (a taskbar moved, resized or hidden) and on
  // WM_DISPLAYCHANGE (the screen's resolution); empty: nobody listens.
  void SetWorkAreaListener(std::function<void()> onChange) {
    workAreaListener_ = std::move(onChange);
  }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void OnTimer(UINT_PTR id);
  void OnWorkAreaChange();

  HWND hwnd_ = nullptr;
  std::map<TimerId, std::function<void()>> timers_;
  TimerIds timerIds_;
  std::function<void()> workAreaListener_;
};

}  // namespace forms::win32
