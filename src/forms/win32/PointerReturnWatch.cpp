#include "forms/win32/PointerReturnWatch.h"

namespace forms::win32 {

void PointerReturnWatch::Start(HWND window) {
  if (window_ == window) return;
  Stop();
  if (SetTimer(window, kTimerId, kIntervalMs, nullptr)) window_ = window;
}

void PointerReturnWatch::Stop() {
  if (!window_) return;
  KillTimer(window_, kTimerId);
  window_ = nullptr;
}

std::optional<Point> PointerReturnWatch::Tick() {
  if (!window_) return std::nullopt;
  if (!IsWindowVisible(window_)) {
    Stop();
    return std::nullopt;
  }
  // A disabled window (under a modal dialog) gets no mouse input, and a menu or a drag that
  // holds the mouse reports the pointer itself.
  if (!IsWindowEnabled(window_) || GetCapture()) return std::nullopt;
  POINT pointer{};
  RECT bounds{};
  if (!GetCursorPos(&pointer) || !GetWindowRect(window_, &bounds)) return std::nullopt;
  // Most ticks find the pointer far away: only a pointer within the window's rectangle is worth
  // asking the system about (the window's outline, what lies above it).
  if (!PtInRect(&bounds, pointer) || WindowFromPoint(pointer) != window_) return std::nullopt;
  Stop();
  return Point{pointer.x, pointer.y};
}

}  // namespace forms::win32
