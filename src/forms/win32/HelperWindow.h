// The backend's own hidden window: it receives the timers' WM_TIMER (which every modal loop of
// the thread dispatches, so ticks go on under message boxes, dialogs, menus and drags) and owns
// popup menus that have no window of the program to hang on.
#pragma once

#include <functional>
#include <map>

#include "forms/Backend.h"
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

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void OnTimer(UINT_PTR id);
  TimerId NextFreeId();

  HWND hwnd_ = nullptr;
  std::map<TimerId, std::function<void()>> timers_;
  TimerId lastId_ = 0;
};

}  // namespace forms::win32
