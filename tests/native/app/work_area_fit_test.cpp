// A window placed by a formula, moved onto the desktop: up and left just enough, never right or
// down, its size kept.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "app/WorkAreaFit.h"

namespace {

using forms::Rect;

// Each Rect lists left, top, right, bottom; the first row is 77 wide and 150 high.
struct Fit {
  const char* what;
  Rect window, workArea, expected;
};

class WorkAreaFit : public ::testing::TestWithParam<Fit> {};

TEST_P(WorkAreaFit, MovesUpAndLeftJustEnough) {
  EXPECT_EQ(MovedUpLeftInto(GetParam().window, GetParam().workArea), GetParam().expected);
}

// An overshoot moves both edges of its axis. In "below" the bottom 798 passes 768 by 30, so top
// 648 becomes 618. In "larger than the area" the shifts are 8 and 12, which push the left and top
// edges further out rather than shrink the window.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkAreaFit,
    ::testing::Values(
        Fit{"inside", {945, 588, 1022, 738}, {0, 0, 1024, 738}, {945, 588, 1022, 738}},
        Fit{"touching the corner", {947, 618, 1024, 768}, {0, 0, 1024, 768}, {947, 618, 1024, 768}},
        Fit{"below", {945, 648, 1022, 798}, {0, 0, 1024, 768}, {945, 618, 1022, 768}},
        Fit{"right", {1000, 100, 1077, 250}, {0, 0, 1024, 768}, {947, 100, 1024, 250}},
        Fit{"both", {1000, 700, 1077, 850}, {0, 0, 1024, 768}, {947, 618, 1024, 768}},
        Fit{"area not at the origin", {1800, 1000, 1877, 1150}, {1024, 0, 1864, 1080},
            {1787, 930, 1864, 1080}},
        Fit{"left of and above the area", {-50, -20, 27, 130}, {0, 0, 1024, 768},
            {-50, -20, 27, 130}},
        Fit{"larger than the area", {-19, -58, 58, 92}, {0, 0, 50, 80}, {-27, -70, 50, 80}}),
    [](const ::testing::TestParamInfo<Fit>& info) {
      // gtest takes only letters, digits and underscores in a case name, so spaces are dropped;
      // what remains must still be unique.
      std::string name;
      for (const char* c = info.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

}  // namespace
