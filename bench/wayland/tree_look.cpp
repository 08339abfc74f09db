/*
 * Recognises the tree in a screen picture by exact comparison with the decoded art. The
 * constructor decodes the frames and flattens the outline's rectangles into one flag per pixel.
 * FrameIn then only reads both, and compares just the flagged pixels.
 */
#include "tree_look.h"

#include <algorithm>
#include <stdexcept>

#include "art/Art.h"
#include "imaging/Dib.h"
#include "imaging/RegionBlob.h"

namespace bench {

TreeLook::TreeLook() {
  for (const char* name : {"BITMAP_1", "BITMAP_2", "BITMAP_3", "BITMAP_4"})
    frames_.push_back(imaging::DecodeDib(art::Find(name)));
  for (const imaging::IndexedImage& frame : frames_)
    if (frame.width() != kTreeWidth || frame.height() != kTreeHeight)
      throw std::runtime_error("a frame of the art is not the tree's size");
  inside_.assign(static_cast<size_t>(kTreeWidth) * kTreeHeight, false);
  // Right and bottom are exclusive; the clamping keeps a rectangle that reaches past the picture
  // from writing outside inside_.
  for (const imaging::Rect& r : imaging::DecodeRegionBlob(art::Find("TREE_OUTLINE")))
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, kTreeHeight); ++y)
      for (int x = std::max(r.left, 0); x < std::min(r.right, kTreeWidth); ++x)
        inside_[static_cast<size_t>(y) * kTreeWidth + x] = true;
}

int TreeLook::FrameIn(std::span<const std::uint8_t> rgb) const {
  if (rgb.size() != static_cast<size_t>(kTreeWidth) * kTreeHeight * 3) return -1;
  for (size_t f = 0; f < frames_.size(); ++f) {
    bool same = true;
    for (int y = 0; y < kTreeHeight && same; ++y) {
      for (int x = 0; x < kTreeWidth && same; ++x) {
        if (!inside_[static_cast<size_t>(y) * kTreeWidth + x]) continue;
        const imaging::Rgb& want = frames_[f].ColourAt(x, y);
        // Three bytes a pixel: x 2, y 1 is pixel 79, with its red at byte 237.
        const std::uint8_t* got = &rgb[(static_cast<size_t>(y) * kTreeWidth + x) * 3];
        same = got[0] == want.red && got[1] == want.green && got[2] == want.blue;
      }
    }
    if (same) return static_cast<int>(f);
  }
  return -1;
}

}  // namespace bench
