/*
 * Reads the screen's DPI, and turns a given DPI into the stored whole-number factor.
 */
#include "forms/win32/DisplayScale.h"

namespace forms::win32 {

unsigned SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<unsigned>(dpi) : 96;
}

bool DisplayScale::SetDpi(unsigned dpi) {
  dpi_ = dpi ? dpi : 96;
  const int factor = ScaleForDpi(dpi_);
  // Going from 96 to 120 updates dpi_ but leaves the factor at 1, so this is false.
  const bool changed = factor != factor_;
  factor_ = factor;
  return changed;
}

}  // namespace forms::win32
