// Where a speech-bubble hint goes and what shape it has, apart from any platform: the corner of
// the pointer it sits at, the rounded body and the nose that points back at the pointer, and the
// lines its text is broken into.  Small pure functions, so tables of cases can pin them down.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "forms/Types.h"

namespace widgets {

// The bubble's corner relative to the pointer: above-right puts the bubble above the pointer
// and to its right.
enum class THintPosition { hpAboveRight, hpBelowLeft, hpBelowRight, hpAboveLeft };

struct HintPlacement {
  forms::Rect bounds;  // screen coordinates; one corner lies at the pointer
  THintPosition position = THintPosition::hpAboveRight;
};

// The bubble of this size at the preferred corner of the pointer; where that does not lie
// wholly on the screen, the first of the others in the order below-left, below-right,
// above-left, above-right that does.  When none fits, the preferred corner moved onto the
// screen as far as it goes, so the text is never out of sight.
HintPlacement PlaceHint(forms::Point pointer, forms::Point size, const forms::Rect& screen,
                        THintPosition preferred);

// The bubble drawn inside a window of the given size: a rounded body and a triangular nose on
// the pointer's side whose tip is the window's corner at the pointer.
struct BubbleShape {
  forms::Rect body;
  std::vector<forms::Point> nose;  // tip first, then the two base points on the body's edge
  forms::Rect joint;  // the strip of the body's border the nose opens into (painted over)
  forms::Rect text;   // where the text goes
};

inline constexpr int kBubbleCorner = 12;    // the body's corner ellipse, width and height
inline constexpr int kBubbleNose = 10;      // height of the nose below or above the body
inline constexpr int kBubblePadX = 6;       // text to the body's border, left and right
inline constexpr int kBubblePadY = 4;       // and top and bottom
inline constexpr int kBubbleMinWidth = 36;  // room for the nose beside the corners

// The window size for text of this extent.
forms::Point BubbleSize(forms::Point textExtent);
BubbleShape ShapeBubble(forms::Point size, THintPosition position);

// Whether the pixel (x, y) of the window belongs to the bubble: the window's region is made of
// these pixels, so nothing but the bubble covers the desktop.
bool InsideBubble(const BubbleShape& shape, int x, int y);

// The text broken at spaces into lines ("\r\n" between them) no wider than maxWidth as measured;
// a word wider than that on its own stays whole.
std::wstring WrapHintText(const std::wstring& text, int maxWidth,
                          const std::function<int(const std::wstring&)>& widthOf);

// The widest the bubble may be: a fraction of the screen's width for a negative setting (-4: a
// quarter), else pixels.
int HintMaxWidth(int setting, int screenWidth);

}  // namespace widgets
