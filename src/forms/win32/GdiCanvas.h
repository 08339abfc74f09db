// The layer's Canvas over a GDI device context (a window's paint buffer, or any DC a test makes).
#pragma once

#include "forms/Backend.h"
#include "forms/win32/Win32Api.h"

namespace forms::win32 {

class GdiCanvas : public Canvas {
 public:
  explicit GdiCanvas(HDC dc) : dc_(dc) {}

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
  HDC dc_;
};

}  // namespace forms::win32
