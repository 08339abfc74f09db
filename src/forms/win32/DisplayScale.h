// How many device pixels stand for one of the program's own pixels on the display: a whole
// number N, so that every pixel of the art is an N x N block, nothing blurred.  The form layer
// above the backend counts only its own pixels (the layouts, the art, the outline, the drag's
// tolerance, the corner rule); the backend multiplies by N on the way to the system and divides
// on the way back.
//
// N is the display's scale rounded to the nearest whole number, halves up: 100 % and 125 % give
// 1, 150 %, 175 % and 200 % give 2, 250 % and 300 % give 3.  The program's manifest makes it
// aware of each monitor's scale (the system stretches nothing of it); a monitor of another scale
// announces itself with WM_DPICHANGED, which Windows 7 never sends, so no function of the newer
// systems' DPI API is needed.
#pragma once

#include "forms/Types.h"
#include "forms/win32/Win32Api.h"

namespace forms::win32 {

// N for a display of that many dots per inch (96 is 100 %); at least 1.
constexpr int ScaleForDpi(unsigned dpi) {
  const int scale = static_cast<int>((dpi + 48) / 96);
  return scale < 1 ? 1 : scale;
}

// The system's DPI, that of the primary monitor, where the tree starts: the screen's LOGPIXELSX,
// which every Windows since Vista gives a DPI-aware program as it is.
unsigned SystemDpi();

// The program's one scale, shared by the backend and its windows.
class DisplayScale {
 public:
  explicit DisplayScale(unsigned dpi) { SetDpi(dpi); }

  // A display of another scale (WM_DPICHANGED): says whether N changed.
  bool SetDpi(unsigned dpi);
  unsigned Dpi() const { return dpi_; }
  int Factor() const { return factor_; }

  int ToDevice(int v) const { return v * factor_; }
  Point ToDevice(Point p) const { return Point{p.x * factor_, p.y * factor_}; }
  Rect ToDevice(const Rect& r) const {
    return Rect{r.left * factor_, r.top * factor_, r.right * factor_, r.bottom * factor_};
  }
  // Device pixels back to the program's: a point falls in the program pixel whose block holds
  // it (rounding down, also left of and above the origin).
  int ToProgram(int v) const { return FloorDiv(v, factor_); }
  Point ToProgram(Point p) const { return Point{ToProgram(p.x), ToProgram(p.y)}; }
  Rect ToProgram(const Rect& r) const {
    return Rect{ToProgram(r.left), ToProgram(r.top), ToProgram(r.right), ToProgram(r.bottom)};
  }

 private:
  static int FloorDiv(int v, int d) { return v >= 0 ? v / d : -((-v + d - 1) / d); }

  unsigned dpi_ = 96;
  int factor_ = 1;
};

}  // namespace forms::win32
