// A canvas that writes down what is drawn on it, one line per call.
#pragma once

#include <string>
#include <vector>

#include "forms/Backend.h"

namespace forms::sim {

class SimCanvas : public Canvas {
 public:
  void FillRect(const Rect& r, TColor color) override;
  void DrawDib(std::span<const uint8_t> dib, const Rect& dest) override;
  void DrawText(const std::wstring& text, const Rect& r, const TFont& font) override;
  Point TextExtent(const std::wstring& text, const TFont& font) override;
  void DrawBevel(const Rect& r, bool lowered) override;
  void DrawButton(const Rect& r, const std::wstring& caption, const TFont& font,
                  bool pressed) override;
  void Polygon(const std::vector<Point>& points, TColor fill, TColor border) override;
  void RoundRect(const Rect& r, int cornerW, int cornerH, TColor fill, TColor border) override;

  std::vector<std::string> calls;
  // The DIBs drawn, by the address of their first byte (to tell shared frames apart).
  std::vector<const uint8_t*> dibs;
};

}  // namespace forms::sim
