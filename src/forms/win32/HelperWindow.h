// The backend's own hidden window: it receives the timers' WM_TIMER (Timers.h), hears the
// system's broadcasts that the work area or the display changed (sent to every top-level window,
// hidden ones too), and owns popup menus that have no window of the program to hang on.
#pragma once

#include <functional>
#include <utility>

#include "forms/win32/Win32Api.h"

namespace forms::win32 {

class HelperWindow {
 public:
  HelperWindow();  // throws std::runtime_error when the system refuses the window
  ~HelperWindow();
  HelperWindow(const HelperWindow&) = delete;
  HelperWindow& operator=(const HelperWindow&) = delete;

  HWND Hwnd() const { return hwnd_; }

  // Called with the id of each WM_TIMER; empty: nobody listens.
  void SetTimerListener(std::function<void(UINT_PTR)> onTimer) {
    timerListener_ = std::move(onTimer);
  }

  // Called on WM_SETTINGCHANGE with SPI_SETWORKAREA (a taskbar moved, resized or hidden) and on
  // WM_DISPLAYCHANGE (the screen's resolution); empty: nobody listens.
  void SetWorkAreaListener(std::function<void()> onChange) {
    workAreaListener_ = std::move(onChange);
  }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void OnWorkAreaChange();

  HWND hwnd_ = nullptr;
  std::function<void(UINT_PTR)> timerListener_;
  std::function<void()> workAreaListener_;
};

}  // namespace forms::win32
