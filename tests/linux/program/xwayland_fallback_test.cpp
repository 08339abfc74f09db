// The native pinewink in a Wayland session whose compositor offers no layer shell (GNOME's
// mutter, headless): it runs through XWayland, and mutter's own window manager keeps it in the
// corner, in its layer above other windows, without a taskbar or pager entry, as on an X11
// desktop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "harness/desktop.h"
#include "harness/mutter_session.h"
#include "harness/scoped_environment.h"
#include "harness/wait.h"
#include "harness/x11_windows.h"
#include "native_pinewink.h"

namespace linux_e2e {
namespace {

class XWaylandFallback : public ::testing::Test {
 protected:
  void SetUp() override {
    LINUX_E2E_REQUIRE_MUTTER();
    mutter_ = std::make_unique<MutterSession>(ArtifactDir());
    // The session as the program finds it: both sockets, as a GNOME session gives them.
    session_.push_back(
        std::make_unique<e2e::ScopedEnvironment>("WAYLAND_DISPLAY", mutter_->WaylandDisplay()));
    session_.push_back(std::make_unique<e2e::ScopedEnvironment>("DISPLAY", mutter_->XDisplay()));
    session_.push_back(
        std::make_unique<e2e::ScopedEnvironment>("XAUTHORITY", mutter_->XAuthority().string()));
    x_ = std::make_unique<X11Windows>();
    program_ = std::make_unique<NativePinewink>(*x_, ArtifactDir());
    tree_ = program_->Tree();
  }
  void TearDown() override {
    program_.reset();
    x_.reset();
    session_.clear();
    mutter_.reset();
  }

  std::unique_ptr<MutterSession> mutter_;
  std::vector<std::unique_ptr<e2e::ScopedEnvironment>> session_;
  std::unique_ptr<X11Windows> x_;
  std::unique_ptr<NativePinewink> program_;
  unsigned long tree_ = 0;
};

TEST_F(XWaylandFallback, StandsInTheCornerAboveOthersWithoutATaskbarOrPagerEntry) {
  const XRect expected{MutterSession::kWidth - 2 - kTreeWidth, MutterSession::kHeight - kTreeHeight,
                       MutterSession::kWidth - 2, MutterSession::kHeight};
  EXPECT_TRUE(e2e::WaitUntil([&] { return x_->ScreenRect(tree_) == expected; }))
      << "the tree stands at " << x_->ScreenRect(tree_).left << "," << x_->ScreenRect(tree_).top;
  std::set<std::string> state;
  EXPECT_TRUE(e2e::WaitUntil([&] {
    state = x_->WmState(tree_);
    return state.count("_NET_WM_STATE_ABOVE") && state.count("_NET_WM_STATE_SKIP_TASKBAR") &&
           state.count("_NET_WM_STATE_SKIP_PAGER");
  })) << "the window manager keeps "
      << testing::PrintToString(state);
}

}  // namespace
}  // namespace linux_e2e
