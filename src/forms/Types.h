// Plain value types shared by the form layer and its backends.
#pragma once

#include <cstdint>
#include <string>

namespace forms {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// Right and bottom are exclusive, as in Win32.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  static Rect FromSize(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A colour as Win32 keeps it: 0x00BBGGRR.  The high byte marks a system colour (clBtnFace...).
using TColor = uint32_t;
constexpr TColor RGB(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}
constexpr TColor kSystemColorFlag = 0x80000000u;
constexpr TColor SystemColor(int index) {
  return kSystemColorFlag | static_cast<TColor>(index);
}
// The system colour indexes we use (the COLOR_* values of GetSysColor).
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clInfoBk = SystemColor(24);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clWhite = RGB(255, 255, 255);
constexpr TColor clRed = RGB(255, 0, 0);
constexpr TColor clGreen = RGB(0, 128, 0);
constexpr TColor clBlue = RGB(0, 0, 255);
constexpr TColor clPurple = RGB(128, 0, 128);

struct TFont {
  std::wstring Name = L"MS Sans Serif";
  int Height = -11;  // negative: character height in pixels, as in LOGFONT
  TColor Color = clWindowText;
  bool Bold = false;
  bool Underline = false;
  friend bool operator==(const TFont&, const TFont&) = default;
};

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Modifier state of a key or mouse event.
struct TShiftState {
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
};

// A menu shortcut: virtual-key code in the low byte, modifier flags above it.
using TShortCut = uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

// Virtual-key codes the layer names (identical to Win32's VK_*). The letters and digits are
// their own capital ASCII codes ('A', '0'); vkF1 to vkF24 are consecutive.
constexpr int vkBack = 0x08;
constexpr int vkTab = 0x09;
constexpr int vkReturn = 0x0D;
constexpr int vkShift = 0x10;
constexpr int vkControl = 0x11;
constexpr int vkMenu = 0x12;  // Alt
constexpr int vkPause = 0x13;
constexpr int vkEscape = 0x1B;
constexpr int vkSpace = 0x20;
constexpr int vkPrior = 0x21;  // Page Up
constexpr int vkNext = 0x22;   // Page Down
constexpr int vkEnd = 0x23;
constexpr int vkHome = 0x24;
constexpr int vkLeft = 0x25;
constexpr int vkUp = 0x26;
constexpr int vkRight = 0x27;
constexpr int vkDown = 0x28;
constexpr int vkInsert = 0x2D;
constexpr int vkDelete = 0x2E;
constexpr int vkF1 = 0x70;
constexpr int vkF4 = 0x73;
constexpr int vkF5 = 0x74;
constexpr int vkF6 = 0x75;
constexpr int vkF8 = 0x77;
constexpr int vkF24 = 0x87;

}  // namespace forms
