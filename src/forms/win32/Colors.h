// The layer's colours as GDI wants them.
#pragma once

#include "forms/Types.h"
#include "forms/win32/Win32Api.h"

namespace forms::win32 {

// A system colour (high bit set, COLOR_* index in the low byte) becomes its current value; any
// other colour is already a COLORREF.
inline COLORREF ToColorRef(TColor color) {
  if (color & kSystemColorFlag) return GetSysColor(static_cast<int>(color & 0xFF));
  return static_cast<COLORREF>(color & 0x00FFFFFF);
}

inline RECT ToRECT(const Rect& r) {
  return RECT{r.left, r.top, r.right, r.bottom};
}
inline Rect FromRECT(const RECT& r) {
  return Rect{r.left, r.top, r.right, r.bottom};
}

}  // namespace forms::win32
