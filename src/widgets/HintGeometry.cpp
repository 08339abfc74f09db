/*
 * Works out where a hint bubble goes and what shape it has, as plain arithmetic with no drawing or
 * window calls. The size from BubbleSize, which takes measured text, is what PlaceHint and
 * ShapeBubble expect. The position PlaceHint returns, which may differ from the preferred one, has
 * to be passed to ShapeBubble so that the nose lands in the corner at the pointer. InsideBubble
 * then tests single pixels against that shape, in window coordinates.
 */
#include "widgets/HintGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace widgets {

using forms::Point;
using forms::Rect;

namespace {

bool IsAbove(THintPosition p) {
  return p == THintPosition::hpAboveRight || p == THintPosition::hpAboveLeft;
}
bool IsRight(THintPosition p) {
  return p == THintPosition::hpAboveRight || p == THintPosition::hpBelowRight;
}

// The corner nearest the pointer touches it: pointer (100, 50), size 30 x 20 and hpAboveLeft give
// left 70, top 30.
Rect AtCorner(Point pointer, Point size, THintPosition position) {
  const int left = IsRight(position) ? pointer.x : pointer.x - size.x;
  const int top = IsAbove(position) ? pointer.y - size.y : pointer.y;
  return Rect::FromSize(left, top, size.x, size.y);
}

bool WhollyOn(const Rect& r, const Rect& screen) {
  return r.left >= screen.left && r.top >= screen.top && r.right <= screen.right &&
         r.bottom <= screen.bottom;
}

// Left and top are corrected last, so they win when the hint is larger than the screen. On a
// screen from 0 to 100, a hint 120 wide at 10 moves to -20, then to 0, and overflows on the right
// only.
Rect MovedOnto(Rect r, const Rect& screen) {
  const int dx = r.right > screen.right ? screen.right - r.right : 0;
  const int dy = r.bottom > screen.bottom ? screen.bottom - r.bottom : 0;
  r = Rect::FromSize(r.left + dx, r.top + dy, r.Width(), r.Height());
  const int ex = r.left < screen.left ? screen.left - r.left : 0;
  const int ey = r.top < screen.top ? screen.top - r.top : 0;
  return Rect::FromSize(r.left + ex, r.top + ey, r.Width(), r.Height());
}

}  // namespace

HintPlacement PlaceHint(Point pointer, Point size, const Rect& screen, THintPosition preferred) {
  constexpr std::array<THintPosition, 4> kFallbacks = {
      THintPosition::hpBelowLeft, THintPosition::hpBelowRight, THintPosition::hpAboveLeft,
      THintPosition::hpAboveRight};
  const Rect first = AtCorner(pointer, size, preferred);
  if (WhollyOn(first, screen)) return {first, preferred};
  for (THintPosition position : kFallbacks) {
    if (position == preferred) continue;
    const Rect r = AtCorner(pointer, size, position);
    if (WhollyOn(r, screen)) return {r, position};
  }
  // No corner fits, so the preferred rectangle is shifted; its nose may then no longer point at
  // the pointer.
  return {MovedOnto(first, screen), preferred};
}

Point BubbleSize(Point textExtent) {
  const int width = std::max(kBubbleMinWidth, textExtent.x + 2 * kBubblePadX);
  return {width, textExtent.y + 2 * kBubblePadY + kBubbleNose};
}

BubbleShape ShapeBubble(Point size, THintPosition position) {
  const bool above = IsAbove(position);
  const bool right = IsRight(position);
  BubbleShape shape;
  shape.body =
      above ? Rect{0, 0, size.x, size.y - kBubbleNose} : Rect{0, kBubbleNose, size.x, size.y};
  shape.text = Rect{shape.body.left + kBubblePadX, shape.body.top + kBubblePadY,
                    shape.body.right - kBubblePadX, shape.body.bottom - kBubblePadY};

  // Laid out for a bubble right of the pointer, then mirrored: the tip in the window's corner,
  // the base on the body's border a little way in from the rounded corner.
  const int edge = above ? shape.body.bottom - 1 : shape.body.top;
  const int tipY = above ? size.y - 1 : 0;
  auto x = [&](int fromPointerSide) {
    return right ? fromPointerSide : size.x - 1 - fromPointerSide;
  };
  constexpr int kBaseNear = kBubbleCorner / 2 + 2, kBaseFar = kBaseNear + 10;
  shape.nose = {{x(0), tipY}, {x(kBaseNear), edge}, {x(kBaseFar), edge}};
  // The joint is the one-row strip strictly between the two base points; min and max are needed
  // because mirroring swaps their order.
  const int jointLeft = std::min(x(kBaseNear), x(kBaseFar)) + 1;
  const int jointRight = std::max(x(kBaseNear), x(kBaseFar));
  shape.joint = Rect{jointLeft, edge, jointRight, edge + 1};
  return shape;
}

bool InsideBubble(const BubbleShape& shape, int x, int y) {
  const double px = x + 0.5, py = y + 0.5;
  const Rect& b = shape.body;
  if (b.Contains({x, y})) {
    // Outside the corner squares the body is a plain rectangle; inside them, its ellipse counts
    // (a half pixel of slack keeps the border line that the drawing puts there).
    const double r = kBubbleCorner / 2.0;
    // The nearest point of the rectangle inset by r; away from the corners at least one of dx and
    // dy is 0, so the test passes.
    const double cx = px < b.left + r ? b.left + r : px > b.right - r ? b.right - r : px;
    const double cy = py < b.top + r ? b.top + r : py > b.bottom - r ? b.bottom - r : py;
    const double dx = px - cx, dy = py - cy;
    if (dx * dx + dy * dy <= (r + 0.5) * (r + 0.5)) return true;
  }
  // The nose: on each row between the tip and the body's edge, the span between its two sides.
  const Point tip = shape.nose[0], base1 = shape.nose[1], base2 = shape.nose[2];
  // Negative when the bubble is above the pointer, since the tip then lies below the base; the
  // range check handles both signs.
  const int rows = base1.y - tip.y;
  const int along = y - tip.y;
  if (rows == 0 || (rows > 0 ? along < 0 || along > rows : along > 0 || along < rows)) return false;
  const double t = static_cast<double>(along) / rows;
  const double xa = tip.x + t * (base1.x - tip.x), xb = tip.x + t * (base2.x - tip.x);
  return x >= std::floor(std::min(xa, xb)) && x <= std::ceil(std::max(xa, xb));
}

std::wstring WrapHintText(const std::wstring& text, int maxWidth,
                          const std::function<int(const std::wstring&)>& widthOf) {
  std::wstring wrapped, line;
  size_t start = 0;
  // The <= lets an empty text or a trailing space yield one last empty word; start then passes
  // size() and the loop ends.
  while (start <= text.size()) {
    size_t end = text.find(L' ', start);
    if (end == std::wstring::npos) end = text.size();
    const std::wstring word = text.substr(start, end - start);
    const std::wstring longer = line.empty() ? word : line + L' ' + word;
    // A word wider than maxWidth gets a line of its own, uncut.
    if (!line.empty() && widthOf(longer) > maxWidth) {
      wrapped += line + L"\r\n";
      line = word;
    } else {
      line = longer;
    }
    start = end + 1;
  }
  return wrapped + line;
}

// A negative setting is a divisor of the screen width: -3 on 1920 gives 640.
int HintMaxWidth(int setting, int screenWidth) {
  if (setting < 0) return screenWidth / -setting;
  return setting > 0 ? setting : screenWidth;
}

}  // namespace widgets
