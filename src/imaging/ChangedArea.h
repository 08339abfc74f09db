// Where two pictures of the same size differ, as a few rectangles: what a screen must take again
// when one replaces the other.  The twinkle's frames differ in a few small lights scattered over
// the tree, so the rectangles hug each light rather than spanning the box around them all.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "imaging/Outline.h"

namespace imaging {

// A picture's pixels as 32-bit words, row after row, `stride` words from one row's start to the
// next (at least `width`).
struct PixelRows {
  std::span<const uint32_t> words;
  int width = 0;
  int height = 0;
  int stride = 0;
};

// Rectangles that together cover every pixel whose word differs between the two, and little else:
// each row's runs of differing pixels, a run joined to the rectangle above it where their columns
// meet or overlap.  They may overlap one another.  None for equal pictures; the whole of `after`
// for pictures of different sizes (or rows too short for their width).
std::vector<Rect> ChangedArea(const PixelRows& before, const PixelRows& after);

// The same area in at most `most` rectangles (at least one): the two whose bounding box adds the
// fewest pixels to what they cover are replaced by that box, again and again.  Each rectangle
// told to a compositor is a request of its own, whose cost can outweigh that of the few pixels
// a box adds.
std::vector<Rect> AtMost(std::vector<Rect> rects, size_t most);

}  // namespace imaging
