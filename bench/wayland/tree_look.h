// The tree as the screen must show it: one of its four frames, pixel for pixel, inside its stored
// outline.  The pixels outside the outline are the desktop's (see-through on a layer surface, cut
// away by the shape under X11) and are not looked at, so any wallpaper will do.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "imaging/IndexedImage.h"
#include "imaging/Outline.h"

namespace bench {

inline constexpr int kTreeWidth = 77, kTreeHeight = 150;

class TreeLook {
 public:
  TreeLook();

  // Which frame a picture of the tree's rectangle shows (kTreeWidth by kTreeHeight pixels of red,
  // green, blue bytes, top row first), or -1 for none: a picture of something else, of the
  // desktop before the tree came, or of a frame half drawn.
  int FrameIn(std::span<const std::uint8_t> rgb) const;

 private:
  std::vector<imaging::IndexedImage> frames_;
  // Whether each pixel of the tree's rectangle, row by row, lies inside the outline: worked out
  // once, so that judging a picture costs a pass over its pixels and not a search of the
  // outline's rectangles for each (milliseconds a picture, which a timing that judges the screen
  // between its reads would count as time the tree took).
  std::vector<bool> inside_;
};

}  // namespace bench
