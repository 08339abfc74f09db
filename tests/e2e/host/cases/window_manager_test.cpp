// What a desktop's window manager makes of the program's windows, read from the X side as a
// taskbar or pager would: the tree kept above the other windows and off the taskbar, the same
// for the About window, which the window manager also frames.  Only meaningful under a real
// window manager (scripts/with-testenv --window-manager); elsewhere these cases skip themselves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "harness/driver.h"
#include "harness/environment.h"
#include "harness/pinewink_app.h"
#include "harness/process.h"
#include "harness/stated_start.h"
#include "harness/wait.h"
#include "harness/xdo.h"

namespace e2e {
namespace {

// The X windows whose name is exactly `title` (the program's windows carry their captions).
std::vector<std::string> XWindowsNamed(const std::string& title) {
  std::string pattern = "^";
  for (char c : title) {
    if (std::string(".[]()*+?^$\\|{}").find(c) != std::string::npos) pattern += '\\';
    pattern += c;
  }
  pattern += "$";
  const CommandResult found = Run({"xdotool", "search", "--name", pattern});
  std::vector<std::string> ids;
  std::istringstream lines(found.out);
  for (std::string id; lines >> id;) ids.push_back(id);
  return ids;
}

// One property of an X window as xprop prints it ("NAME(TYPE) = ..."), or "" when it has none.
std::string XProperty(const std::string& window, const std::string& property) {
  const CommandResult shown = Run({"xprop", "-id", window, property});
  if (!shown.Succeeded() || shown.out.find(" = ") == std::string::npos) return "";
  return shown.out;
}

bool Has(const std::string& text, const std::string& word) {
  return text.find(word) != std::string::npos;
}

class WindowManagerE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    E2E_REQUIRE_DISPLAY();
    if (const char* wm = std::getenv("PINEWINK_WINDOW_MANAGER"); !wm || !*wm)
      GTEST_SKIP() << "no window manager runs on this display (PINEWINK_WINDOW_MANAGER is "
                      "unset): keep-above and skip-taskbar are a window manager's to honour; "
                      "run it under scripts/with-testenv --window-manager";
    app_ = std::make_unique<Pinewink>(driver_);  // from the stated start: the pointer parked
    app_->Ornament();
    WaitForQuietScreen(driver_, app_->App().WindowsPid());
  }

  // The one X window of the program with that title.
  std::string XWindow(const std::string& title) {
    std::vector<std::string> ids;
    EXPECT_TRUE(WaitUntil([&] { return (ids = XWindowsNamed(title)).size() == 1; }))
        << ids.size() << " X windows named \"" << title << "\"";
    return ids.empty() ? "" : ids.front();
  }
  bool TaskbarShowsNothing() { return driver_.TaskbarButtons(app_->App().WindowsPid()).empty(); }

  Driver driver_;
  std::unique_ptr<Pinewink> app_;
};

TEST_F(WindowManagerE2E, TreeIsKeptAboveAndOffTheTaskbarAndTopMostSwitchesTheAbove) {
  const std::string tree = XWindow(kTreeTitle);
  ASSERT_FALSE(tree.empty());
  auto state = [&] { return XProperty(tree, "_NET_WM_STATE"); };
  EXPECT_TRUE(WaitUntil([&] { return Has(state(), "_NET_WM_STATE_ABOVE"); })) << state();
  EXPECT_TRUE(Has(state(), "_NET_WM_STATE_SKIP_TASKBAR")) << state();
  EXPECT_TRUE(TaskbarShowsNothing()) << "the Win32 side's rule gives the program a button";

  app_->Choose(MenuItem::kTopMost);
  EXPECT_TRUE(WaitUntil([&] { return !Has(state(), "_NET_WM_STATE_ABOVE"); })) << state();
  EXPECT_TRUE(Has(state(), "_NET_WM_STATE_SKIP_TASKBAR")) << state();
  app_->Choose(MenuItem::kTopMost);
  EXPECT_TRUE(WaitUntil([&] { return Has(state(), "_NET_WM_STATE_ABOVE"); })) << state();
  EXPECT_TRUE(TaskbarShowsNothing());
}

TEST_F(WindowManagerE2E, AboutWindowIsFramedKeptAboveAndOffTheTaskbar) {
  app_->Choose(MenuItem::kAbout);
  const std::optional<Hwnd> about =
      driver_.FindWindow(WindowQuery::WithTitle(kAboutTitle, true), kDeadline);
  ASSERT_TRUE(about) << "\"About\" did not show the window";
  const std::string window = XWindow(kAboutTitle);
  ASSERT_FALSE(window.empty());
  auto state = [&] { return XProperty(window, "_NET_WM_STATE"); };
  EXPECT_TRUE(WaitUntil([&] { return Has(state(), "_NET_WM_STATE_ABOVE"); })) << state();
  EXPECT_TRUE(Has(state(), "_NET_WM_STATE_SKIP_TASKBAR")) << state();
  // The window manager's frame: its left, right, top and bottom widths, the top the title bar.
  const std::string extents = XProperty(window, "_NET_FRAME_EXTENTS");
  std::istringstream widths(extents.substr(extents.find(" = ") + 3));
  int left = 0, right = 0, top = 0, bottom = 0;
  char comma;
  widths >> left >> comma >> right >> comma >> top >> comma >> bottom;
  EXPECT_GT(top, 0) << "no frame from the window manager: " << extents;
  EXPECT_TRUE(TaskbarShowsNothing());

  driver_.Post(*about, "WM_CLOSE");
  ASSERT_TRUE(WaitUntil([&] { return !driver_.Info(*about).visible; }));
  EXPECT_TRUE(WaitUntil([&] { return !Has(XProperty(window, "WM_STATE"), "Normal"); }))
      << "the window manager still shows it: " << XProperty(window, "WM_STATE");
  EXPECT_TRUE(TaskbarShowsNothing());
}

}  // namespace
}  // namespace e2e
