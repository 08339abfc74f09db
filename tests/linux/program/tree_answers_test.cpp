// What the tree does for the hand on an X11 desktop with openbox: a double-click opens
// "Play File", and "TopMost" switched on again brings the tree back above a window that has
// covered it meanwhile, on the screen, while that window keeps the focus.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "covering_window.h"
#include "harness/desktop.h"
#include "harness/wait.h"
#include "harness/x11_windows.h"
#include "harness/xdo.h"
#include "native_pinewink.h"

namespace linux_e2e {
namespace {

using namespace std::chrono_literals;

class TreeAnswers : public ::testing::Test {
 protected:
  void SetUp() override {
    LINUX_E2E_REQUIRE_DISPLAY();
    display_ = std::make_unique<X11Windows>();
    windowManager_ = std::make_unique<WindowManager>();
    e2e::xdo::MoveTo({2, 2});
    program_ = std::make_unique<NativePinewink>(x(), ArtifactDir());
  }
  void TearDown() override {
    program_.reset();
    windowManager_.reset();
  }
  X11Windows& x() { return *display_; }

  std::unique_ptr<X11Windows> display_;
  std::unique_ptr<WindowManager> windowManager_;
  std::unique_ptr<NativePinewink> program_;
};

TEST_F(TreeAnswers, ADoubleClickOnTheTreeOpensPlayFile) {
  e2e::xdo::DoubleClickAt(program_->TreePixel());
  const std::optional<unsigned long> dialog = program_->WaitForDialog("Open");
  ASSERT_TRUE(dialog) << "the double-click opened no file chooser";
  e2e::xdo::Key("Escape");
  EXPECT_TRUE(program_->WaitForGone(*dialog)) << "Escape left the chooser up";
}

TEST_F(TreeAnswers, TopMostOnAgainPutsTheTreeAboveACoveringWindowThatKeepsTheFocus) {
  const unsigned long tree = program_->Tree();
  // Away from the screen's edges first, so that the covering window fits around it.
  const XRect start = x().ScreenRect(tree);
  const e2e::xdo::Point from = program_->TreePixel();
  e2e::xdo::Drag(from, {from.x - 400, from.y - 300}, 8);
  ASSERT_TRUE(e2e::WaitUntil([&] { return x().ScreenRect(tree).left == start.left - 400; }));
  const XRect at = x().ScreenRect(tree);

  program_->Choose(MenuItem::kTopMost);  // off
  ASSERT_TRUE(e2e::WaitUntil([&] { return !x().WmState(tree).count("_NET_WM_STATE_ABOVE"); }));

  // Over the tree's upper half; the lower half stays free for the right-click.
  CoveringWindow cover({at.left - 20, at.top - 40, at.right + 20, at.top + kTreeHeight / 2});
  const XRect covered = x().ScreenRect(cover.Id());
  ASSERT_TRUE(e2e::WaitUntil([&] { return x().ActiveWindow() == cover.Id(); }))
      << "the covering window never became the active window";
  ASSERT_TRUE(e2e::WaitUntil([&] {
    return program_->FrameShown(ArtifactDir() / "covered.png") < 0;
  })) << "the covering window never covered the tree";
  const e2e::xdo::Point free = program_->TreePixel(kTreeHeight * 3 / 4);
  ASSERT_GT(free.y, covered.bottom) << "the covering window hides the tree's lower part";

  // The menu opens on the tree's free part.  openbox focuses and raises a window that is
  // clicked; the covering window is activated again while the menu is up (its grab keeps the
  // keys), so that "TopMost" is chosen with the tree below that window and without the focus.
  e2e::xdo::RightClickAt(free);
  const std::optional<unsigned long> menu = program_->WaitForMenu();
  ASSERT_TRUE(menu) << "no menu opened";
  cover.Activate();
  ASSERT_TRUE(e2e::WaitUntil([&] {
    return x().ActiveWindow() == cover.Id() &&
           x().TopLevelAt(at.left + kTreeWidth / 2, at.top + 5) == x().TopLevelOf(cover.Id());
  })) << "the covering window was not raised and activated while the menu was up";
  for (int i = 0; i < DownPressesTo(MenuItem::kTopMost); ++i) e2e::xdo::Key("Down");
  e2e::xdo::Key("Return");
  ASSERT_TRUE(program_->WaitForGone(*menu)) << "the menu stayed open";

  EXPECT_TRUE(e2e::WaitUntil([&] {
    return program_->FrameShown(ArtifactDir() / "above.png") >= 0;
  })) << "the tree stayed below the covering window";
  EXPECT_TRUE(x().WmState(tree).count("_NET_WM_STATE_ABOVE"));
  // An activation would follow the raise at once; a while is given for it to show.
  EXPECT_FALSE(e2e::WaitUntil([&] { return x().ActiveWindow() != cover.Id(); }, 2s))
      << "switching TopMost on took the focus";
}

}  // namespace
}  // namespace linux_e2e
