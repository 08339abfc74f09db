// The tree itself: one outline must serve all four frames, so they must share their silhouette
// exactly, and the stored outline must be the one the first frame's pixels give.  The frames must
// also visibly differ, by lights trading colours.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <utility>

#include "TestPictures.h"
#include "art/Art.h"
#include "imaging/Dib.h"
#include "imaging/Outline.h"
#include "imaging/RegionBlob.h"

namespace {

using imaging::IndexedImage;

class TreeArt : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (int i = 0; i < 4; ++i) {
      frames_[static_cast<size_t>(i)] =
          imaging::DecodeDib(art::Find("BITMAP_" + std::to_string(i + 1)));
    }
  }
  static const IndexedImage& Frame(int i) { return frames_[static_cast<size_t>(i)]; }

  static std::array<IndexedImage, 4> frames_;
};

std::array<IndexedImage, 4> TreeArt::frames_;

// Held against the picture itself, not against the code that made the blob: the rectangles
// cover exactly the non-white pixels, and they come in the system's banded order.
TEST_F(TreeArt, StoredOutlineIsTheFirstFramesOutline) {
  const std::vector<imaging::Rect> stored = imaging::DecodeRegionBlob(art::Find("TREE_OUTLINE"));
  std::vector<std::vector<int>> covered(150, std::vector<int>(77, 0));
  for (const imaging::Rect& r : stored) {
    ASSERT_TRUE(r.left >= 0 && r.left < r.right && r.right <= 77 && r.top >= 0 &&
                r.top < r.bottom && r.bottom <= 150);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) ++covered[y][x];
  }
  for (int y = 0; y < 150; ++y) {
    for (int x = 0; x < 77; ++x) {
      EXPECT_EQ(covered[y][x], Frame(0).ColourAt(x, y) == imaging::kWhite ? 0 : 1)
          << "pixel (" << x << ", " << y << ")";
    }
  }
  // Banded: bands top to bottom, each a run of rows with the same spans, left to right, apart;
  // a band that touches the next one differs from it (equal neighbours would be one band).
  std::vector<std::vector<imaging::Rect>> bands;
  for (const imaging::Rect& r : stored) {
    if (bands.empty() || bands.back().front().top != r.top) {
      if (!bands.empty()) EXPECT_LE(bands.back().front().bottom, r.top);
      bands.push_back({});
    } else {
      EXPECT_EQ(r.bottom, bands.back().back().bottom);
      EXPECT_LT(bands.back().back().right, r.left) << "touching spans of one row are one span";
    }
    bands.back().push_back(r);
  }
  auto spans = [](const std::vector<imaging::Rect>& band) {
    std::vector<std::pair<int, int>> s;
    for (const imaging::Rect& r : band) s.emplace_back(r.left, r.right);
    return s;
  };
  for (size_t i = 1; i < bands.size(); ++i) {
    if (bands[i - 1].front().bottom == bands[i].front().top)
      EXPECT_NE(spans(bands[i - 1]), spans(bands[i])) << "band at row " << bands[i].front().top;
  }
  std::cout << "outline: " << stored.size() << " rectangles, " << imaging::CoveredArea(stored)
            << " of 11550 pixels\n";
}

TEST_F(TreeArt, AllFramesShareTheOutline) {
  const std::vector<imaging::Rect> stored = imaging::DecodeRegionBlob(art::Find("TREE_OUTLINE"));
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(imaging::ComputeOutline(Frame(i)), stored) << "frame " << i + 1;
  }
}

TEST_F(TreeArt, TopRowIsWhite) {
  for (int x = 0; x < 77; ++x) EXPECT_EQ(Frame(0).ColourAt(x, 0), imaging::kWhite) << "x " << x;
}

TEST_F(TreeArt, EveryTwoFramesDifferByLightsSwappingColours) {
  // The pairs of colours lights trade: yellow/red, green/blue, magenta/cyan (palette indices).
  const std::set<std::pair<int, int>> swaps = {{1, 3}, {5, 6}, {2, 4}};
  for (int a = 0; a < 4; ++a) {
    for (int b = a + 1; b < 4; ++b) {
      int changed = 0;
      for (int y = 0; y < 150; ++y) {
        for (int x = 0; x < 77; ++x) {
          const int from = Frame(a).at(x, y);
          const int to = Frame(b).at(x, y);
          if (from == to) continue;
          ++changed;
          EXPECT_TRUE(swaps.count({std::min(from, to), std::max(from, to)}))
              << "frames " << a + 1 << " and " << b + 1 << " at (" << x << ", " << y << "): colour "
              << from << " becomes " << to;
        }
      }
      std::cout << "frames " << a + 1 << " and " << b + 1 << ": " << changed << " pixels differ\n";
      // Enough for the eye to see a change at every tick.
      EXPECT_GE(changed, 50) << "frames " << a + 1 << " and " << b + 1;
    }
  }
}

}  // namespace
