// The layer's Canvas over a GDI device context (a window's paint buffer, or any DC a test makes).
// It takes the program's pixels and draws `scale` device pixels for each (see DisplayScale.h):
// pictures as blocks of that size, lines that thick, fonts that much taller.
#pragma once

#include "forms/Backend.h"
#include "forms/win32/Win32Api.h"

namespace forms::win32 {

class GdiCanvas : public Canvas {
 public:
  explicit GdiCanvas(HDC dc, int scale = 1) : dc_(dc), scale_(scale < 1 ? 1 : scale) {}

  void FillRect(const Rect& r, TColor color) override;
  void DrawDib(std::span<const uint8_t> dib, const Rect& dest) override;
  void DrawText(const std::wstring& text, const Rect& r, const TFont& font) override;
  Point TextExtent(const std::wstring& text, const TFont& font) override;
  void DrawBevel(const Rect& r, bool lowered) override;
  void DrawButton(const Rect& r, const std::wstring& caption, const TFont& font,
                  bool pressed) override;
  void Polygon(const std::vector<Point>& points, TColor fill, TColor border) override;
  void RoundRect(const Rect& r, int cornerW, int cornerH, TColor fill, TColor border) override;

 private:
  RECT Device(const Rect& r) const {
    return RECT{r.left * scale_, r.top * scale_, r.right * scale_, r.bottom * scale_};
  }
  TFont DeviceFont(const TFont& font) const;

  HDC dc_;
  int scale_;
};

}  // namespace forms::win32
