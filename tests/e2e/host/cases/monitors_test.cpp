// The real pinewink.exe under Wine on an X display of two monitors of unequal size
// (scripts/with-testenv --two-monitors), when the second is disconnected in the display settings
// as a Windows user does it (ChangeDisplaySettingsEx detaching it, then WM_DISPLAYCHANGE to every
// program): a tree that stood on it is back in the corner of the primary monitor's work area, the
// program running on; one on the primary stays where it was put.  At a display scale of 200 %
// the tree's place is counted in the program's pixels and the monitors in the device's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "harness/driver.h"
#include "harness/environment.h"
#include "harness/fresh_wine_prefix.h"
#include "harness/pinewink_app.h"
#include "harness/process.h"
#include "harness/program_facts.h"
#include "harness/stated_start.h"
#include "harness/test_monitors.h"
#include "harness/wait.h"
#include "harness/xdo.h"

namespace e2e {
namespace {

struct Disconnect {
  const char* name;
  int dx, dy;            // the drag from the corner, in device pixels
  bool backInTheCorner;  // else it stays where it was put
  int dpi = 96;          // other than 96: on a prefix of the case's own at that display scale
  friend void PrintTo(const Disconnect& d, std::ostream* os) { *os << d.name; }
};

class WineMonitorDisconnected : public ::testing::TestWithParam<Disconnect> {
 protected:
  void SetUp() override {
    E2E_REQUIRE_DISPLAY();
    E2E_REQUIRE_TWO_MONITORS();
    monitors_ = TestMonitors();
    if (const int dpi = GetParam().dpi; dpi != 96) {
      EnterStatedStart(driver_, "pinewink.exe");
      prefix_.emplace(ArtifactDir() / "prefix");
      ASSERT_TRUE(e2e::Run({"wine", "reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels",
                       "/t", "REG_DWORD", "/d", std::to_string(dpi), "/f"})
                      .Succeeded());
      if (!std::getenv("PINEWINK_WINDOW_MANAGER")) {
        // As the test environment's prefix: Wine manages its windows itself on a bare display.
        e2e::Run({"wine", "reg", "add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "Managed", "/t",
             "REG_SZ", "/d", "N", "/f"});
      }
    }
    second_ = SecondDevice();
    ASSERT_FALSE(second_.empty()) << "Wine sees one monitor: " << driver_.Call({"monitors"}).out;
    app_ = std::make_unique<Pinewink>(driver_);  // from the stated start: the pointer parked
    tree_ = app_->Ornament();
    WaitForQuietScreen(driver_, app_->App().WindowsPid());
    corner_ = driver_.Info(tree_).windowRect;
    // The corner of the primary monitor, where the tree starts, two program pixels in.
    const int n = (GetParam().dpi + 48) / 96;
    ASSERT_EQ(corner_.right, monitors_[0].left + (monitors_[0].width / n - 2) * n) << corner_;
  }
  void TearDown() override {
    app_.reset();
    if (second_.empty()) return;
    // Connected again through the display settings (so that the prefix keeps no detached
    // monitor for later runs), and seen again by the X server.
    const TestMonitor& m = monitors_[1];
    driver_.Call({"set-display", second_, std::to_string(m.width), std::to_string(m.height),
                  std::to_string(m.left), std::to_string(m.top)});
    TurnOn(m);
    prefix_.reset();
  }

  // Wine's name for the second monitor ("\\.\DISPLAY2"), found by its place.
  std::string SecondDevice() {
    const std::string place = std::to_string(monitors_[1].left) + " " +
                              std::to_string(monitors_[1].top) + " ";
    std::istringstream lines(driver_.Call({"monitors"}).out);
    for (std::string line; std::getline(lines, line);) {
      const std::string key = "monitor=";
      if (line.rfind(key, 0) != 0) continue;
      const std::size_t space = line.find(' ');
      if (space != std::string::npos && line.compare(space + 1, place.size(), place) == 0)
        return line.substr(key.size(), space - key.size());
    }
    return "";
  }
  bool TreeComesTo(const Rect& expected) {
    return WaitUntil([&] { return driver_.Info(tree_).windowRect == expected; });
  }

  Driver driver_;
  std::optional<FreshWinePrefix> prefix_;
  std::vector<TestMonitor> monitors_;
  std::string second_;
  std::unique_ptr<Pinewink> app_;
  Hwnd tree_ = 0;
  Rect corner_;
};

TEST_P(WineMonitorDisconnected, ATreeNoMonitorShowsGoesBackToTheCornerOneShownStays) {
  const Disconnect& d = GetParam();
  const xdo::Point from = app_->TreePoint();
  xdo::Drag(from, {from.x + d.dx, from.y + d.dy}, 12);
  const Rect put{corner_.left + d.dx, corner_.top + d.dy, corner_.right + d.dx,
                 corner_.bottom + d.dy};
  ASSERT_TRUE(TreeComesTo(put)) << "the drag left the tree at " << driver_.Info(tree_).windowRect;

  const CommandResult detached = driver_.Call({"set-display", second_, "0", "0",
                                               std::to_string(monitors_[1].left),
                                               std::to_string(monitors_[1].top)});
  ASSERT_TRUE(detached.Succeeded()) << detached.out;
  ASSERT_TRUE(WaitUntil([&] { return SecondDevice().empty(); })) << "the monitor stayed";
  if (d.backInTheCorner) {
    EXPECT_TRUE(TreeComesTo(corner_)) << "the tree stands at " << driver_.Info(tree_).windowRect;
  } else {
    // Seen over a while: a tree that moves late could hide on a busy machine, one that stays
    // never looks as if it moved.
    EXPECT_FALSE(WaitUntil([&] { return driver_.Info(tree_).windowRect != put; }, 3s))
        << "the other monitor's going moved the tree to " << driver_.Info(tree_).windowRect;
  }
  const WindowFacts after = driver_.Info(tree_);
  EXPECT_TRUE(after.visible);
  EXPECT_TRUE(after.topmost);
  EXPECT_TRUE(app_->App().Running()) << "the program ended with the monitor";
}

INSTANTIATE_TEST_SUITE_P(
    Drags, WineMonitorDisconnected,
    ::testing::Values(Disconnect{"OntoTheMonitorDisconnected", 240, -400, true},
                      Disconnect{"ElsewhereOnThePrimary", -300, -200, false},
                      Disconnect{"OntoTheMonitorDisconnectedAt200Percent", 240, -400, true, 192}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
