/*
 * Decodes the tree's frames and outline once, then finds the frame whose colours equal a picture's
 * at every pixel inside the outline.
 */
#include "tree_look.h"

#include <stdexcept>

#include "art/Art.h"
#include "imaging/Dib.h"
#include "imaging/RegionBlob.h"

namespace bench {

TreeLook::TreeLook() {
  // The order here fixes the numbers FrameIn returns: 0 for BITMAP_1 up to 3 for BITMAP_4.
  for (const char* name : {"BITMAP_1", "BITMAP_2", "BITMAP_3", "BITMAP_4"})
    frames_.push_back(imaging::DecodeDib(art::Find(name)));
  outline_ = imaging::DecodeRegionBlob(art::Find("TREE_OUTLINE"));
  for (const imaging::IndexedImage& frame : frames_)
    if (frame.width() != kTreeWidth || frame.height() != kTreeHeight)
      throw std::runtime_error("a frame of the art is not the tree's size");
}

bool TreeLook::Inside(int x, int y) const {
  // The right and bottom edges lie outside: left 0 and right 77 cover x from 0 to 76.
  for (const imaging::Rect& r : outline_)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

int TreeLook::FrameIn(std::span<const std::uint8_t> rgb) const {
  if (rgb.size() != static_cast<size_t>(kTreeWidth) * kTreeHeight * 3) return -1;
  for (size_t f = 0; f < frames_.size(); ++f) {
    bool same = true;
    for (int y = 0; y < kTreeHeight && same; ++y) {
      for (int x = 0; x < kTreeWidth && same; ++x) {
        if (!Inside(x, y)) continue;
        const imaging::Rgb& want = frames_[f].ColourAt(x, y);
        // Three bytes a pixel, row after row: x = 2, y = 1 starts at byte (77 + 2) * 3 = 237.
        const std::uint8_t* got = &rgb[(static_cast<size_t>(y) * kTreeWidth + x) * 3];
        same = got[0] == want.red && got[1] == want.green && got[2] == want.blue;
      }
    }
    if (same) return static_cast<int>(f);
  }
  return -1;
}

}  // namespace bench
