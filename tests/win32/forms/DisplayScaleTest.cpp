// The whole scale the backend draws at, from the display's DPI: the rounding rule the README
// states, the way back from device pixels, and an outline enlarged block for block.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "forms/win32/Colors.h"
#include "forms/win32/DisplayScale.h"
#include "forms/win32/WindowRegion.h"

namespace forms::win32::test {
namespace {

struct ScaleCase {
  unsigned dpi;
  int factor;
};

void PrintTo(const ScaleCase& c, std::ostream* out) {
  *out << c.dpi << " dpi";
}

class ScaleForDpiTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleForDpiTest, RoundsTheScaleToTheNearestWholeNumberHalvesUp) {
  EXPECT_EQ(ScaleForDpi(GetParam().dpi), GetParam().factor);
}

// 100 %, 125 %, 150 %, 175 %, 200 %, 250 %, 300 %, and what no display gives.
INSTANTIATE_TEST_SUITE_P(Scales, ScaleForDpiTest,
                         ::testing::Values(ScaleCase{96, 1}, ScaleCase{120, 1}, ScaleCase{143, 1},
                                           ScaleCase{144, 2}, ScaleCase{168, 2},
                                           ScaleCase{192, 2}, ScaleCase{240, 3},
                                           ScaleCase{288, 3}, ScaleCase{0, 1},
                                           ScaleCase{48, 1}),
                         [](const auto& info) { return std::to_string(info.param.dpi); });

TEST(DisplayScaleTest, DevicePixelsGoBackToTheProgramPixelWhoseBlockHoldsThem) {
  const DisplayScale scale(192);
  EXPECT_EQ(scale.Factor(), 2);
  EXPECT_EQ(scale.ToProgram(Point{0, 1}), (Point{0, 0}));
  EXPECT_EQ(scale.ToProgram(Point{3, 4}), (Point{1, 2}));
  // Left of and above the origin (a drag past the screen's edge) rounds down too.
  EXPECT_EQ(scale.ToProgram(Point{-1, -2}), (Point{-1, -1}));
  EXPECT_EQ(scale.ToProgram(Point{-3, -4}), (Point{-2, -2}));
  EXPECT_EQ(scale.ToDevice(Rect{1, 2, 78, 152}), (Rect{2, 4, 156, 304}));
}

TEST(DisplayScaleTest, SayingWhetherANewDpiChangesTheScale) {
  DisplayScale scale(96);
  EXPECT_FALSE(scale.SetDpi(120));
  EXPECT_TRUE(scale.SetDpi(144));
  EXPECT_FALSE(scale.SetDpi(192));
  EXPECT_EQ(scale.Dpi(), 192u);
  EXPECT_TRUE(scale.SetDpi(288));
  EXPECT_EQ(scale.Factor(), 3);
}

TEST(DisplayScaleTest, TheOutlineAtAScaleIsEachRectangleEnlarged) {
  const std::vector<RECT> outline = {{30, 0, 47, 1}, {0, 1, 77, 150}};
  UniqueRegion region = RegionFromBlob(RegionBlobOf(outline), 3);
  ASSERT_TRUE(region);
  const std::vector<RECT> rects = RegionRects(region.Get());
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_TRUE(EqualRect(&rects[0], &(const RECT&)RECT{90, 0, 141, 3}));
  EXPECT_TRUE(EqualRect(&rects[1], &(const RECT&)RECT{0, 3, 231, 450}));
}

using DpiChangeTest = RealWindowTest;

// A move to a monitor of another scale: the window takes the place the system suggests and its
// size, outline and mouse points at the new scale at once, and the program still sees it in its
// own pixels.
TEST_F(DpiChangeTest, WindowFollowsANewScaleAtOnce) {
  RecordingListener listener;
  auto window = MakeWindow(WindowKind::Ornament, Rect::FromSize(100, 100, 77, 150), listener);
  const std::vector<RECT> outline = {{30, 0, 47, 1}, {0, 1, 77, 150}};
  window->SetRegionData(RegionBlobOf(outline));
  const HWND hwnd = Hwnd(*window);
  RECT suggested{300, 200, 454, 500};
  SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));

  RECT device{};
  GetWindowRect(hwnd, &device);
  EXPECT_EQ(FromRECT(device), (Rect{300, 200, 454, 500}));
  EXPECT_EQ(window->Bounds(), (Rect{150, 100, 227, 250}));
  EXPECT_EQ(window->ClientSize(), (Point{77, 150}));
  UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(GetWindowRgn(hwnd, region.Get()), ERROR);
  const std::vector<RECT> rects = RegionRects(region.Get());
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_TRUE(EqualRect(&rects[0], &(const RECT&)RECT{60, 0, 94, 2}));
  EXPECT_TRUE(EqualRect(&rects[1], &(const RECT&)RECT{0, 2, 154, 300}));

  listener.events.clear();
  PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(21, 41));
  MSG msg;
  while (PeekMessageW(&msg, hwnd, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  EXPECT_EQ(listener.events, std::vector<std::string>{"up L 10,20 @160,120"});

  RECT back{150, 100, 227, 250};
  SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&back));
  EXPECT_EQ(window->ClientSize(), (Point{77, 150}));
}

}  // namespace
}  // namespace forms::win32::test
