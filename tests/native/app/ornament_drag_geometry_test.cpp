// The outline drag's arithmetic as a table: tolerance and where the outline goes.
#include <gtest/gtest.h>

#include "widgets/OutlineDrag.h"

namespace {

using forms::Point;
using forms::Rect;

struct Case {
  Point pointer;
  std::optional<Rect> outline;
};

// Pressed at screen (500, 400), which is (30, 70) in a 77 x 150 window at (470, 330).
const widgets::OutlineDragStart kStart{{500, 400}, {30, 70}, {77, 150}, 5};

TEST(OutlineAt, ToleranceOfFivePixelsEitherWayThenTheOffsetIsKept) {
  const Case cases[] = {
      {{500, 400}, std::nullopt},
      {{505, 405}, std::nullopt},
      {{495, 395}, std::nullopt},
      {{505, 395}, std::nullopt},
      {{506, 400}, Rect{476, 330, 553, 480}},
      {{494, 400}, Rect{464, 330, 541, 480}},
      {{500, 406}, Rect{470, 336, 547, 486}},
      {{500, 394}, Rect{470, 324, 547, 474}},
      {{506, 406}, Rect{476, 336, 553, 486}},
      {{0, 0}, Rect{-30, -70, 47, 80}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(widgets::OutlineAt(kStart, c.pointer), c.outline)
        << c.pointer.x << "," << c.pointer.y;
  }
}

TEST(OutlineAt, ZeroToleranceStartsAtTheFirstPixel) {
  widgets::OutlineDragStart start = kStart;
  start.tolerance = 0;
  EXPECT_EQ(widgets::OutlineAt(start, {500, 400}), std::nullopt);
  EXPECT_EQ(widgets::OutlineAt(start, {501, 400}), (Rect{471, 330, 548, 480}));
}

}  // namespace
