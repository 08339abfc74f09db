/*
 * Turns drawing calls into text, so a test can check what was painted, and in what order, without
 * pixels. The drawing methods append to one shared list, calls, with coordinates and colours as
 * decimal numbers. Measuring leaves no line and works from the text and font height alone.
 */
#include "forms/sim/SimCanvas.h"

#include <algorithm>

#include "forms/Text.h"

namespace forms::sim {

namespace {
std::string Str(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}
std::string Str(TColor c) {
  return std::to_string(c);
}
}  // namespace

void SimCanvas::FillRect(const Rect& r, TColor color) {
  calls.push_back("FillRect " + Str(r) + " " + Str(color));
}

void SimCanvas::DrawDib(std::span<const uint8_t> dib, const Rect& dest) {
  // Only the address is kept: it can be compared, but not read through once the caller's bytes are
  // gone.
  dibs.push_back(dib.data());
  calls.push_back("DrawDib " + Str(dest));
}

void SimCanvas::DrawText(const std::wstring& text, const Rect& r, const TFont& font) {
  calls.push_back("DrawText " + Str(r) + " " + Str(font.Color) + " " + ToUtf8(text));
}

// A fixed-pitch guess: 6 pixels a character and the font's height a line.
Point SimCanvas::TextExtent(const std::wstring& text, const TFont& font) {
  int lines = 1, widest = 0, current = 0;
  for (wchar_t ch : text) {
    if (ch == L'\n') {
      ++lines;
      current = 0;
    } else if (ch != L'\r') {
      widest = std::max(widest, ++current);
    }
  }
  const int height = font.Height < 0 ? -font.Height : font.Height;
  return {widest * 6, lines * (height + 2)};
}

void SimCanvas::DrawBevel(const Rect& r, bool lowered) {
  calls.push_back("Bevel " + Str(r) + (lowered ? " lowered" : " raised"));
}

void SimCanvas::DrawButton(const Rect& r, const std::wstring& caption, const TFont& font,
                           bool pressed) {
  calls.push_back("Button " + Str(r) + " " + Str(font.Color) + " " + ToUtf8(caption) +
                  (pressed ? " pressed" : ""));
}

void SimCanvas::Polygon(const std::vector<Point>& points, TColor fill, TColor border) {
  calls.push_back("Polygon " + std::to_string(points.size()) + " " + Str(fill) + " " + Str(border));
}

// The corner sizes are left out of the line.
void SimCanvas::RoundRect(const Rect& r, int, int, TColor fill, TColor border) {
  calls.push_back("RoundRect " + Str(r) + " " + Str(fill) + " " + Str(border));
}

}  // namespace forms::sim
