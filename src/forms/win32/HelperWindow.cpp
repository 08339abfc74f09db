#include "forms/win32/HelperWindow.h"

#include <stdexcept>
#include <utility>

#include "forms/ExceptionShield.h"
#include "forms/win32/WindowClasses.h"

namespace forms::win32 {

HelperWindow::HelperWindow() {
  // A tool window, so that even if something showed it, it would bring no taskbar button.
  hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW, HelperWindowClass(&WindowProc), L"", WS_POPUP, 0, 0, 0,
                          0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!hwnd_) throw std::runtime_error("Cannot create the timer window");
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

HelperWindow::~HelperWindow() {
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  DestroyWindow(hwnd_);
}

void HelperWindow::OnWorkAreaChange() {
  // A copy: the listener may replace itself while it runs.
  if (const std::function<void()> listener = workAreaListener_) Shielded([&] { listener(); });
}

LRESULT CALLBACK HelperWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<HelperWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_TIMER:
      if (self->timerListener_) self->timerListener_(wParam);
      return 0;
    case WM_SETTINGCHANGE:
      // Other settings are announced the same way; only the work area's concerns the forms.
      if (wParam == SPI_SETWORKAREA) self->OnWorkAreaChange();
      return 0;
    case WM_DISPLAYCHANGE:
      self->OnWorkAreaChange();
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace forms::win32
