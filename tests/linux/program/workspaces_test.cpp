// The native pinewink on a desktop with several workspaces (openbox has four), switched by the
// window manager as a user's pager or keys switch them: the tree is on every workspace and above
// the windows there, the About window stays on the workspace where it was opened.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "harness/desktop.h"
#include "harness/process.h"
#include "harness/screenshot.h"
#include "harness/wait.h"
#include "harness/x11_windows.h"
#include "native_pinewink.h"

namespace linux_e2e {
namespace {

class Workspaces : public ::testing::Test {
 protected:
  void SetUp() override {
    LINUX_E2E_REQUIRE_DISPLAY();
    display_ = std::make_unique<X11Windows>();
    windowManager_ = std::make_unique<WindowManager>();
    ASSERT_TRUE(SwitchTo(0)) << "the window manager shows no first workspace";
    e2e::xdo::MoveTo({2, 2});
    program_ = std::make_unique<NativePinewink>(x(), ArtifactDir());
  }
  void TearDown() override {
    program_.reset();
    if (display_) SwitchTo(0);  // the next case starts on the first workspace
    windowManager_.reset();
  }

  X11Windows& x() { return *display_; }

  // Switches as a pager does (wmctrl asks the window manager) and waits until it is shown.
  bool SwitchTo(unsigned long workspace) {
    e2e::Run({"wmctrl", "-s", std::to_string(workspace)});
    return e2e::WaitUntil([&] { return x().CurrentDesktop() == workspace; });
  }

  std::unique_ptr<X11Windows> display_;
  std::unique_ptr<WindowManager> windowManager_;
  std::unique_ptr<NativePinewink> program_;
};

TEST_F(Workspaces, TheTreeIsOnEveryWorkspaceAboveItsWindowsAndAboutStaysWhereItWasOpened) {
  const unsigned long tree = program_->Tree();
  EXPECT_TRUE(e2e::WaitUntil([&] { return x().Desktop(tree) == kAllDesktops; }))
      << "the tree is on workspace " << x().Desktop(tree).value_or(-1) << " alone";
  program_->Choose(MenuItem::kAbout);
  const std::optional<unsigned long> about = program_->WaitForDialog(kAboutTitle);
  ASSERT_TRUE(about) << "\"About\" showed no window";
  ASSERT_TRUE(e2e::WaitUntil([&] { return x().Desktop(*about).has_value(); }));
  EXPECT_EQ(x().Desktop(*about), 0u) << "the About window is not on the workspace it opened on";

  ASSERT_TRUE(SwitchTo(1)) << "wmctrl did not switch to the second workspace";
  // A window of the second workspace over the whole corner: the tree stays above it.
  const XRect corner{1024 - 400, 768 - 350, 1024, 768};
  const SolidWindow cover(SolidWindow::Kind::Ordinary, corner, 0x203040);
  ASSERT_TRUE(e2e::WaitUntil([&] { return x().Viewable(cover.Id()); }));
  const std::vector<imaging::IndexedImage> frames = Frames();
  const XRect at = x().ScreenRect(tree);
  EXPECT_TRUE(e2e::WaitUntil([&] {
    const e2e::Image screen = e2e::TakeScreenshot(ArtifactDir() / "second-workspace.png");
    return FrameOnScreen(screen, at, StoredOutline(), frames) >= 0;
  })) << "the second workspace does not show the tree";
  EXPECT_TRUE(x().Viewable(tree));
  EXPECT_TRUE(x().WmState(tree).count("_NET_WM_STATE_ABOVE"));
  EXPECT_EQ(x().Desktop(tree), kAllDesktops);
  EXPECT_TRUE(e2e::WaitUntil([&] { return !x().Viewable(*about); }))
      << "the About window follows to the second workspace";
  EXPECT_EQ(x().Desktop(*about), 0u);

  // Back on the first workspace the About window is where the user left it.
  ASSERT_TRUE(SwitchTo(0));
  EXPECT_TRUE(e2e::WaitUntil([&] { return x().Viewable(*about); }))
      << "the About window is gone from the workspace it was opened on";
  EXPECT_TRUE(x().Viewable(tree));
}

}  // namespace
}  // namespace linux_e2e
