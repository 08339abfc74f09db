// The watch a window keeps for the pointer's return once the pointer has left it: it reports the
// pointer back on the window, and nothing while the pointer is elsewhere, while the window is
// disabled (under a modal dialog), while the mouse is captured (a menu or a drag reports the
// pointer itself) or once the window is hidden.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "forms/win32/PointerReturnWatch.h"

namespace forms::win32::test {
namespace {

const Rect kBounds = Rect::FromSize(200, 150, 77, 150);
constexpr POINT kOnTheWindow{230, 200}, kBesideIt{600, 500};

struct WatchCase {
  const char* name;
  POINT pointer;
  bool disabled;
  bool captured;
  bool hidden;
  bool reported;     // the tick gives the pointer's position
  bool stillRunning;
};

void PrintTo(const WatchCase& c, std::ostream* os) {
  *os << c.name;
}

const WatchCase kCases[] = {
    {"PointerBackOnTheWindow", kOnTheWindow, false, false, false, true, false},
    {"PointerElsewhere", kBesideIt, false, false, false, false, true},
    {"WindowDisabled", kOnTheWindow, true, false, false, false, true},
    {"MouseCaptured", kOnTheWindow, false, true, false, false, true},
    {"WindowHidden", kOnTheWindow, false, false, true, false, false},
};

class PointerReturnWatchTest : public RealWindowTest,
                               public ::testing::WithParamInterface<WatchCase> {};

TEST_P(PointerReturnWatchTest, ReportsThePointerOnlyWhenItIsBackOnAShownWindowThatTakesInput) {
  const WatchCase& c = GetParam();
  RecordingListener listener;
  auto window = MakeWindow(WindowKind::Ornament, kBounds, listener);
  window->SetTopMost(true);
  window->Show(false);
  const HWND hwnd = Hwnd(*window);
  PointerReturnWatch watch;
  watch.Start(hwnd);
  ASSERT_TRUE(watch.Running());

  ASSERT_TRUE(SetCursorPos(c.pointer.x, c.pointer.y));
  if (c.disabled) EnableWindow(hwnd, FALSE);
  if (c.captured) SetCapture(hwnd);
  if (c.hidden) window->Hide();

  const std::optional<Point> reported = watch.Tick();
  if (c.captured) ReleaseCapture();
  if (c.disabled) EnableWindow(hwnd, TRUE);
  EXPECT_EQ(reported.has_value(), c.reported);
  if (reported) {
    EXPECT_EQ(*reported, (Point{c.pointer.x, c.pointer.y}));
  }
  EXPECT_EQ(watch.Running(), c.stillRunning);
  watch.Stop();
}

INSTANTIATE_TEST_SUITE_P(Cases, PointerReturnWatchTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace forms::win32::test
