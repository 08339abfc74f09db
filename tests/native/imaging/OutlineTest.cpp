// The outline must be exactly the rectangle list the system's region functions produce for the
// same pixels, since it is stored and compared byte for byte: maximal runs per row, equal
// neighbouring rows merged into one band, bands top to bottom, rectangles left to right.
#include <gtest/gtest.h>

#include "TestPictures.h"
#include "imaging/Outline.h"

namespace {

using imaging::Rect;
using imaging_test::Picture;

struct OutlineCase {
  const char* name;
  std::vector<std::string> rows;
  std::vector<Rect> expected;
};

// gtest shows the case by name rather than as raw bytes.
void PrintTo(const OutlineCase& c, std::ostream* os) {
  *os << c.name;
}

const OutlineCase kCases[] = {
    {"Empty", {"...", "..."}, {}},
    {"NoPixelsAtAll", {}, {}},
    {"OnePixel", {"...", ".X.", "..."}, {{1, 1, 2, 2}}},
    {"WholePicture", {"XX", "XX"}, {{0, 0, 2, 2}}},
    {"Hole", {"XXX", "X.X", "XXX"}, {{0, 0, 3, 1}, {0, 1, 1, 2}, {2, 1, 3, 2}, {0, 2, 3, 3}}},
    {"TwoRunsInARow", {"X.XX"}, {{0, 0, 1, 1}, {2, 0, 4, 1}}},
    {"IdenticalNeighbouringRowsMerge", {"XX.", "XX.", "XX."}, {{0, 0, 2, 3}}},
    {"TwoRunsMergeAsOneBand", {"X.X", "X.X"}, {{0, 0, 1, 2}, {2, 0, 3, 2}}},
    {"DifferentRowBetweenTwoEqualOnes",
     {"XX", "X.", "XX"},
     {{0, 0, 2, 1}, {0, 1, 1, 2}, {0, 2, 2, 3}}},
    {"EqualRowsAcrossAGapStaySeparate", {".X", "..", ".X"}, {{1, 0, 2, 1}, {1, 2, 2, 3}}},
    {"SameRunCountDifferentSpansDoNotMerge", {"X..", ".X."}, {{0, 0, 1, 1}, {1, 1, 2, 2}}},
    {"ColoursInsideARunDoNotSplitIt", {"XRX"}, {{0, 0, 3, 1}}},
    {"SecondWhiteIsBackgroundToo", {"XwX", "XwX"}, {{0, 0, 1, 2}, {2, 0, 3, 2}}},
    {"RunsTouchingTheRightEdge",
     {"..X", ".XX", ".XX", "..X"},
     {{2, 0, 3, 1}, {1, 1, 3, 3}, {2, 3, 3, 4}}},
};

class OutlineOfPicture : public testing::TestWithParam<OutlineCase> {};

TEST_P(OutlineOfPicture, GivesTheBandedRectangles) {
  const OutlineCase& c = GetParam();
  EXPECT_EQ(imaging::ComputeOutline(Picture(c.rows)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Pictures, OutlineOfPicture, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Outline, BoundsAndAreaOfAHole) {
  const std::vector<Rect> rects =
      imaging::ComputeOutline(Picture({"....", ".XXX", ".X.X", ".XXX"}));
  EXPECT_EQ(imaging::BoundingBox(rects), (Rect{1, 1, 4, 4}));
  EXPECT_EQ(imaging::CoveredArea(rects), 8);
  EXPECT_EQ(imaging::BoundingBox({}), (Rect{}));
}

}  // namespace
