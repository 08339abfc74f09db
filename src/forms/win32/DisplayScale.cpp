#include "forms/win32/DisplayScale.h"

namespace forms::win32 {

namespace {

template <typename Fn>
Fn User32Function(const char* name) {
  // Through void*: FARPROC and the function's own type are unrelated to the compiler.
  return reinterpret_cast<Fn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

}  // namespace

unsigned SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<unsigned>(dpi) : 96;
}

unsigned DpiOfWindow(HWND window) {
  using DpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto dpiForWindow = User32Function<DpiForWindowFn>("GetDpiForWindow");
  if (dpiForWindow && window) {
    if (const UINT dpi = dpiForWindow(window)) return dpi;
  }
  return SystemDpi();
}

bool DisplayScale::SetDpi(unsigned dpi) {
  dpi_ = dpi ? dpi : 96;
  const int factor = ScaleForDpi(dpi_);
  const bool changed = factor != factor_;
  factor_ = factor;
  return changed;
}

}  // namespace forms::win32
