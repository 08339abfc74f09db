// What the build stored of the tree's art beside the win32 bin folder (art/generated): the
// outline that becomes the window's region, and the four twinkle frames.
#pragma once

#include <vector>

#include "harness/driver.h"
#include "harness/screenshot.h"

namespace e2e {

// The outline: a 32-bit byte count, then RGNDATA with its 32-byte header and 16-byte
// rectangles.
std::vector<Rect> StoredOutline();
bool Inside(const std::vector<Rect>& rects, int x, int y);

// Frame 1 to 4 of the twinkle, as the program draws it at 100 %.
Image StoredFrame(int number);

}  // namespace e2e
