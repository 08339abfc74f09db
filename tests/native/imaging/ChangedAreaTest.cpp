// What changed between two pictures: every pixel that differs is covered, the lights of a twinkle
// each by a rectangle of their own rather than by the box around them all, and nothing for two
// equal pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestPictures.h"
#include "imaging/ChangedArea.h"

namespace {

using imaging::Rect;

// A picture as text, one character a pixel, padded to a stride of `stride` words.
struct Words {
  // The buffer that rows looks into. Moving a Words keeps the view valid, since the vector hands
  // over its storage, but a copy's rows would still point into the source's buffer.
  std::vector<uint32_t> words;
  imaging::PixelRows rows;
};

// The stride is raised to at least the width, so 0 means rows without padding. An empty text gives
// a 0 by 0 picture, and text[0] is then not read.
Words WordsOf(const std::vector<std::string>& text, int stride = 0) {
  Words w;
  const int height = static_cast<int>(text.size());
  const int width = height ? static_cast<int>(text[0].size()) : 0;
  stride = std::max(stride, width);
  // The filler lies outside the range of a character, 0 to 255, so a padding word cannot pass for
  // a pixel.
  w.words.assign(static_cast<size_t>(stride) * height, 0xdeadbeef);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      w.words[static_cast<size_t>(y) * stride + x] = static_cast<unsigned char>(text[y][x]);
  w.rows = imaging::PixelRows{w.words, width, height, stride};
  return w;
}

struct ChangedAreaCase {
  const char* name;
  std::vector<std::string> before, after;
  std::vector<Rect> expected;
};

void PrintTo(const ChangedAreaCase& c, std::ostream* os) {
  *os << c.name;
}

// Right and bottom are exclusive: {1, 1, 2, 2} is the single pixel (1, 1). The lists are compared
// in order, so the rectangles must also come as listed. Pixels that touch only at a corner belong
// together, as in the diagonal stroke, and two arms that are apart in rows 0 and 1 become one once
// row 2 joins them.
const ChangedAreaCase kCases[] = {
    {"Equal", {"ab.", ".ab"}, {"ab.", ".ab"}, {}},
    {"Empty", {}, {}, {}},
    {"OnePixel", {"...", "...", "..."}, {"...", ".x.", "..."}, {{1, 1, 2, 2}}},
    {"Everything", {"ab", "cd"}, {"xy", "zw"}, {{0, 0, 2, 2}}},
    {"TwoLightsFarApartAreTwoRectangles",
     {"......", "......", "......", "......"},
     {"x.....", "......", "......", ".....y"},
     {{0, 0, 1, 1}, {5, 3, 6, 4}}},
    {"TwoRunsInARow", {"......"}, {"xx..yy"}, {{0, 0, 2, 1}, {4, 0, 6, 1}}},
    {"ALightOfTwoRowsIsOneRectangle", {"....", "...."}, {".xx.", ".xx."}, {{1, 0, 3, 2}}},
    {"ADiagonalStrokeHangsTogether", {"...", "...", "..."}, {"x..", ".x.", "..x"}, {{0, 0, 3, 3}}},
    {"ARowBetweenEndsARectangle",
     {"..", "..", ".."},
     {"x.", "..", "x."},
     {{0, 0, 1, 1}, {0, 2, 1, 3}}},
    {"TwoArmsJoinedBelowAreOne", {"...", "...", "..."}, {"x.x", "x.x", "xxx"}, {{0, 0, 3, 3}}},
    {"ASizeChangeIsTheWholePicture", {"..", ".."}, {"...", "..."}, {{0, 0, 3, 2}}},
};

class ChangedAreaOfTwoPictures : public testing::TestWithParam<ChangedAreaCase> {};

TEST_P(ChangedAreaOfTwoPictures, CoversWhatDiffers) {
  const ChangedAreaCase& c = GetParam();
  // The same with rows longer than the pictures' width: the words past it are not pixels.
  for (const int stride : {0, 9}) {
    SCOPED_TRACE("stride " + std::to_string(stride));
    // The two strides differ on the padded pass, 9 and 10, so row 1 starts at word 9 in one buffer
    // and at word 10 in the other; each picture has to be walked by its own stride.
    const Words before = WordsOf(c.before, stride), after = WordsOf(c.after, stride + 1);
    EXPECT_EQ(imaging::ChangedArea(before.rows, after.rows), c.expected);
  }
}

// The case name becomes part of the test's name, so it must be unique here and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Pictures, ChangedAreaOfTwoPictures, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChangedArea, RowsShorterThanThePictureAreTakenAsAllChanged) {
  Words before = WordsOf({"...", "..."}), after = WordsOf({"...", "..."});
  // Two rows of three pixels need 6 words and the view now offers 4, while width and height still
  // claim the full picture. The pixels are equal, yet the whole picture is expected back.
  before.rows.words = before.rows.words.first(4);
  EXPECT_EQ(imaging::ChangedArea(before.rows, after.rows), (std::vector<Rect>{{0, 0, 3, 2}}));
}

struct AtMostCase {
  const char* name;
  std::vector<Rect> rects;
  size_t most;
  std::vector<Rect> expected;
};

void PrintTo(const AtMostCase& c, std::ostream* os) {
  *os << c.name;
}

// Joining the first two of the three rectangles gives {0, 0, 3, 1}, which covers one pixel more
// than they did; taking in the far one would make a box of 21 by 21. A limit of 0 still leaves one
// rectangle, so no changed area is lost.
const AtMostCase kAtMostCases[] = {
    {"FewEnoughStayAsTheyAre", {{0, 0, 1, 1}, {5, 5, 6, 6}}, 2, {{0, 0, 1, 1}, {5, 5, 6, 6}}},
    {"NoneStaysNone", {}, 3, {}},
    {"TheTwoNearestAreJoined",
     {{0, 0, 1, 1}, {2, 0, 3, 1}, {20, 20, 21, 21}},
     2,
     {{0, 0, 3, 1}, {20, 20, 21, 21}}},
    {"JoiningGoesOnUntilFewEnough",
     {{0, 0, 1, 1}, {2, 0, 3, 1}, {20, 20, 21, 21}},
     1,
     {{0, 0, 21, 21}}},
    {"NoneAtAllIsTakenAsOne", {{0, 0, 1, 1}, {2, 0, 3, 1}}, 0, {{0, 0, 3, 1}}},
};

class FewerRectangles : public testing::TestWithParam<AtMostCase> {};

TEST_P(FewerRectangles, CoverTheSameWithTheLeastAdded) {
  const AtMostCase& c = GetParam();
  EXPECT_EQ(imaging::AtMost(c.rects, c.most), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rectangles, FewerRectangles, testing::ValuesIn(kAtMostCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
