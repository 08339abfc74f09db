// The About window of the native program: "About" shows it centred on the screen with its
// client area at the layout's size, above the tree; the support link is handed to the desktop's
// browser at the press; "close" hides it again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "harness/desktop.h"
#include "harness/desktop_browser.h"
#include "harness/screenshot.h"
#include "harness/wait.h"
#include "native_pinewink.h"

namespace linux_e2e {
namespace {

constexpr int kClientWidth = 289, kClientHeight = 149;

class AboutWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    LINUX_E2E_REQUIRE_DISPLAY();
    display_ = std::make_unique<X11Windows>();
    windowManager_ = std::make_unique<WindowManager>();
    browser_ = std::make_unique<DesktopBrowserStandIn>(ArtifactDir());
    e2e::xdo::MoveTo({2, 2});
    program_ = std::make_unique<NativePinewink>(*display_, ArtifactDir());
  }
  void TearDown() override {
    program_.reset();  // the program first: it may still be handing an address to the stand-in
    browser_.reset();
    windowManager_.reset();
  }

  X11Windows& x() { return *display_; }

  // Shows the window by the menu and returns it once it is on the screen.
  unsigned long ShowAbout() {
    program_->Choose(MenuItem::kAbout);
    const std::optional<unsigned long> about = program_->WaitForDialog(kAboutTitle);
    if (!about) throw std::runtime_error("\"About\" showed no window");
    return *about;
  }

  e2e::xdo::Point OnClient(unsigned long about, int x, int y) {
    const XRect client = this->x().ScreenRect(about);
    return {client.left + x, client.top + y};
  }

  std::unique_ptr<X11Windows> display_;
  std::unique_ptr<WindowManager> windowManager_;
  std::unique_ptr<DesktopBrowserStandIn> browser_;
  std::unique_ptr<NativePinewink> program_;
};

TEST_F(AboutWindow, ShowsCentredAtItsSizeAndCloseHidesIt) {
  const unsigned long about = ShowAbout();
  e2e::TakeScreenshot(ArtifactDir() / "about.png");
  const XRect client = x().ScreenRect(about);
  EXPECT_EQ(client.right - client.left, kClientWidth);
  EXPECT_EQ(client.bottom - client.top, kClientHeight);
  // The frame the window manager draws around it stands in the middle of the screen.
  const XRect frame = x().OuterRect(x().TopLevelOf(about));
  EXPECT_LE(std::abs((frame.left + frame.right) / 2 - 1024 / 2), 1)
      << "frame from " << frame.left << " to " << frame.right;
  EXPECT_LE(std::abs((frame.top + frame.bottom) / 2 - 768 / 2), 1)
      << "frame from " << frame.top << " to " << frame.bottom;
  EXPECT_TRUE(x().WmState(about).count("_NET_WM_STATE_ABOVE"));
  EXPECT_TRUE(x().WmState(about).count("_NET_WM_STATE_SKIP_TASKBAR"));

  e2e::xdo::ClickAt(OnClient(about, 8 + 16, 108 + 10));  // "close"
  EXPECT_TRUE(program_->WaitForGone(about)) << "\"close\" left the window up";
}

TEST_F(AboutWindow, TheSupportLinkIsHandedToTheDesktopsBrowser) {
  const unsigned long about = ShowAbout();
  e2e::xdo::ClickAt(OnClient(about, 96 + 24, 40 + 9));
  EXPECT_TRUE(e2e::WaitUntil([&] { return !browser_->Opened().empty(); }))
      << "no address reached the browser";
  EXPECT_EQ(browser_->Opened(), std::vector<std::string>{kSupportSite});
}

}  // namespace
}  // namespace linux_e2e
