// The native pinewink on an X11 desktop with a window manager, looked at from outside: the tree
// window cut to the stored outline for the eye and for the mouse, in the work area's corner,
// above other windows without a taskbar or pager entry, drawn from the frames and twinkling, and
// the two ways to end it (the menu's "Exit" and the window manager's close request).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "art/Art.h"
#include "harness/desktop.h"
#include "harness/screenshot.h"
#include "harness/wait.h"
#include "harness/x11_windows.h"
#include "harness/xdo.h"
#include "imaging/Dib.h"
#include "imaging/RegionBlob.h"
#include "native_pinewink.h"

namespace linux_e2e {
namespace {

using namespace std::chrono_literals;

class TreeWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    LINUX_E2E_REQUIRE_DISPLAY();
    display_ = std::make_unique<X11Windows>();
    windowManager_ = std::make_unique<WindowManager>();
    e2e::xdo::MoveTo({2, 2});  // the stated start: the pointer far from the tree's corner
    program_ = std::make_unique<NativePinewink>(x(), ArtifactDir());
    tree_ = program_->Tree();
  }
  void TearDown() override {
    program_.reset();
    windowManager_.reset();
  }

  X11Windows& x() { return *display_; }

  std::unique_ptr<X11Windows> display_;  // opened once the display is known to be there
  std::unique_ptr<WindowManager> windowManager_;
  std::unique_ptr<NativePinewink> program_;
  unsigned long tree_ = 0;
  const std::vector<XRect> outline_ = StoredOutline();
};

TEST_F(TreeWindow, IsCutToTheStoredOutlineForTheEyeAndTheMouse) {
  EXPECT_EQ(x().Shape(tree_, ShapeKind::Bounding), outline_);
  EXPECT_EQ(x().Shape(tree_, ShapeKind::Input), outline_);
}

TEST_F(TreeWindow, StandsInTheBottomRightCornerOfTheWorkArea) {
  const std::optional<XRect> work = x().WorkArea();
  ASSERT_TRUE(work.has_value()) << "the window manager announces no work area";
  const XRect expected{work->right - kTreeWidth - 2, work->bottom - kTreeHeight,
                       work->right - 2, work->bottom};
  EXPECT_TRUE(e2e::WaitUntil([&] { return x().ScreenRect(tree_) == expected; }))
      << "the tree stands at " << x().ScreenRect(tree_).left << "," << x().ScreenRect(tree_).top;
}

TEST_F(TreeWindow, StandsJustAboveABottomPanel) {
  program_.reset();  // started again with a panel on the desktop
  BottomPanel panel(30);
  ASSERT_TRUE(e2e::WaitUntil([&] {
    const std::optional<XRect> work = x().WorkArea();
    return work && work->bottom == 768 - 30;
  })) << "the window manager did not take the panel off the work area";
  program_ = std::make_unique<NativePinewink>(x(), ArtifactDir());
  const XRect expected{1024 - kTreeWidth - 2, 768 - 30 - kTreeHeight, 1024 - 2, 768 - 30};
  EXPECT_TRUE(e2e::WaitUntil([&] { return x().ScreenRect(program_->Tree()) == expected; }))
      << "the tree stands at " << x().ScreenRect(program_->Tree()).left << ","
      << x().ScreenRect(program_->Tree()).top;
  program_.reset();
}

TEST_F(TreeWindow, StaysAboveOtherWindowsWithoutTaskbarOrPagerEntry) {
  std::set<std::string> state;
  EXPECT_TRUE(e2e::WaitUntil([&] {
    state = x().WmState(tree_);
    return state.count("_NET_WM_STATE_ABOVE") && state.count("_NET_WM_STATE_SKIP_TASKBAR") &&
           state.count("_NET_WM_STATE_SKIP_PAGER");
  })) << "the window manager keeps " << testing::PrintToString(state);
}

TEST_F(TreeWindow, ShowsTheFramesInsideTheOutlineAndTheDesktopOutsideItAndTwinkles) {
  const std::vector<imaging::IndexedImage> frames = Frames();
  const XRect at = x().ScreenRect(tree_);
  int first = -1;
  e2e::Image screen;
  ASSERT_TRUE(e2e::WaitUntil([&] {
    screen = e2e::TakeScreenshot(ArtifactDir() / "tree.png");
    first = FrameOnScreen(screen, at, outline_, frames);
    return first >= 0;
  })) << "the screen never showed one of the frames inside the outline";
  // The white corner at the top-left is cut away: the desktop beside the window shows through.
  ASSERT_FALSE(Covers(outline_, 0, 0));
  EXPECT_EQ(screen.At(at.left, at.top), screen.At(at.left - 1, at.top));
  // The timer moves the picture on to another frame.
  EXPECT_TRUE(e2e::WaitUntil([&] {
    const e2e::Image later = e2e::TakeScreenshot(ArtifactDir() / "tree-later.png");
    const int shown = FrameOnScreen(later, at, outline_, frames);
    return shown >= 0 && shown != first;
  })) << "the tree never twinkled";
}

// Press, move, release as separate X events, each a step a hand would make.
void PressMoveRelease(e2e::xdo::Point at, int dx, int dy) {
  e2e::xdo::MoveTo(at);
  e2e::Run({"xdotool", "mousedown", "1"});
  e2e::xdo::MoveTo({at.x + dx, at.y + dy});
  std::this_thread::sleep_for(100ms);  // a hand's pause: the program sees the move as its own
  e2e::Run({"xdotool", "mouseup", "1"});
}

TEST_F(TreeWindow, FivePixelsMoveNothingSixStartTheDragAndTheReleaseMovesTheWindow) {
  const XRect start = x().ScreenRect(tree_);
  PressMoveRelease(program_->TreePixel(), 5, -5);
  // The next drag shows whether the first moved anything: the window ends exactly 6 pixels
  // from where it started, not 11.  It presses elsewhere on the tree, or the second press would
  // make a double-click of the two.
  PressMoveRelease(program_->TreePixel(kTreeHeight * 3 / 4), -6, 0);
  const XRect movedBy6{start.left - 6, start.top, start.right - 6, start.bottom};
  EXPECT_TRUE(e2e::WaitUntil([&] { return x().ScreenRect(tree_) == movedBy6; }))
      << "the tree stands at " << x().ScreenRect(tree_).left << "," << x().ScreenRect(tree_).top;

  const e2e::xdo::Point from = program_->TreePixel();
  e2e::xdo::Drag(from, {from.x - 300, from.y - 200}, 12);
  const XRect movedFar{movedBy6.left - 300, movedBy6.top - 200, movedBy6.right - 300,
                       movedBy6.bottom - 200};
  EXPECT_TRUE(e2e::WaitUntil([&] { return x().ScreenRect(tree_) == movedFar; }))
      << "the tree stands at " << x().ScreenRect(tree_).left << "," << x().ScreenRect(tree_).top;
  EXPECT_TRUE(x().WmState(tree_).count("_NET_WM_STATE_ABOVE"));
  EXPECT_EQ(x().Shape(tree_, ShapeKind::Bounding), outline_);
}

TEST_F(TreeWindow, TheMouseReachesTheWindowOnlyOnTheTree) {
  // Out of the screen's corner first, where the menu would be pushed back onto the screen
  // instead of opening at the pointer.
  const XRect start = x().ScreenRect(tree_);
  const e2e::xdo::Point from = program_->TreePixel();
  e2e::xdo::Drag(from, {from.x - 400, from.y - 300}, 8);
  ASSERT_TRUE(e2e::WaitUntil([&] { return x().ScreenRect(tree_).left == start.left - 400; }));

  // Beside the tree the pointer is on the desktop, on the tree in the tree's window; a
  // right-click there opens the menu at its point.
  const e2e::xdo::Point white = program_->WhitePixel(), tree = program_->TreePixel();
  const unsigned long treeTopLevel = x().TopLevelOf(tree_);
  EXPECT_NE(x().TopLevelAt(white.x, white.y), treeTopLevel);
  EXPECT_EQ(x().TopLevelAt(tree.x, tree.y), treeTopLevel);
  e2e::xdo::RightClickAt(tree);
  const std::optional<unsigned long> menu = program_->WaitForMenu();
  ASSERT_TRUE(menu) << "no menu opened";
  EXPECT_EQ(x().ScreenRect(*menu).left, tree.x);
  EXPECT_EQ(x().ScreenRect(*menu).top, tree.y);
  e2e::xdo::Key("Escape");
  EXPECT_TRUE(program_->WaitForGone(*menu)) << "the menu stayed open";
}

TEST_F(TreeWindow, RestingOnTheTreeShowsTheBubbleAndLeavingTakesItAway) {
  auto bubble = [&]() -> std::optional<unsigned long> {
    const std::vector<unsigned long> hints = x().FindViewableOfType("_NET_WM_WINDOW_TYPE_TOOLTIP");
    if (hints.empty()) return std::nullopt;
    return hints.front();
  };
  const e2e::xdo::Point tree = program_->TreePixel();
  e2e::xdo::MoveTo(tree);
  ASSERT_TRUE(e2e::WaitUntil([&] { return bubble().has_value(); })) << "no hint appeared";
  e2e::TakeScreenshot(ArtifactDir() / "bubble.png");
  const unsigned long hint = *bubble();
  const XRect at = x().ScreenRect(hint);
  // Cut to the bubble's shape: more than one rectangle, and not its whole rectangle.
  const std::vector<XRect> shape = x().Shape(hint, ShapeKind::Bounding);
  EXPECT_GT(shape.size(), 1u);
  EXPECT_FALSE(Covers(shape, 0, 0));
  EXPECT_LE(at.right - at.left, 1024 / 4);
  // In the screen's corner it hangs below-left of the pointer, its corner at the pointer.
  EXPECT_EQ(at.right, tree.x);
  EXPECT_EQ(at.top, tree.y);

  e2e::xdo::MoveTo({tree.x - 400, tree.y - 300});  // onto the bare desktop
  EXPECT_TRUE(e2e::WaitUntil([&] { return !bubble().has_value(); })) << "the hint stayed";
}

TEST_F(TreeWindow, TopMostOffAndOnTogglesKeepAbove) {
  program_->Choose(MenuItem::kTopMost);
  EXPECT_TRUE(e2e::WaitUntil([&] { return !x().WmState(tree_).count("_NET_WM_STATE_ABOVE"); }));
  program_->Choose(MenuItem::kTopMost);
  EXPECT_TRUE(e2e::WaitUntil([&] { return x().WmState(tree_).count("_NET_WM_STATE_ABOVE") > 0; }));
}

TEST_F(TreeWindow, CtrlF4OnTheActiveTreeIsExit) {
  ASSERT_TRUE(e2e::WaitUntil([&] { return x().ActiveWindow() == tree_; }))
      << "the tree never became the active window";
  e2e::xdo::Key("ctrl+F4");
  EXPECT_EQ(program_->Process().WaitForExit(e2e::kDeadline), 0);
}

TEST_F(TreeWindow, ExitFromTheMenuEndsTheProgram) {
  const e2e::xdo::Point onTree = program_->TreePixel();
  e2e::xdo::RightClickAt(onTree);
  const std::optional<unsigned long> opened = program_->WaitForMenu();
  ASSERT_TRUE(opened) << "no menu opened";
  e2e::TakeScreenshot(ArtifactDir() / "menu.png");
  const XRect menu = x().ScreenRect(*opened);
  // The menu opens at the pointer, or as near as the screen's edge allows.
  EXPECT_LE(menu.left, onTree.x);
  EXPECT_LE(menu.top, onTree.y);
  // Up from no selection wraps to the last item, "Exit".
  e2e::xdo::Key("Up");
  e2e::xdo::Key("Return");
  EXPECT_EQ(program_->Process().WaitForExit(e2e::kDeadline), 0);
}

TEST_F(TreeWindow, TheWindowManagersCloseRequestEndsTheProgram) {
  // The program activates its tree as it starts; the window manager's key closes the active
  // window.
  ASSERT_TRUE(e2e::WaitUntil([&] { return x().ActiveWindow() == tree_; }))
      << "the tree never became the active window";
  e2e::xdo::Key("alt+F4");
  EXPECT_EQ(program_->Process().WaitForExit(e2e::kDeadline), 0);
}

}  // namespace
}  // namespace linux_e2e
