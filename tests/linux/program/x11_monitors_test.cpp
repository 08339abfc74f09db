// The native pinewink under openbox on an X display of two monitors of unequal size, a tint2
// panel at the foot of each (scripts/with-testenv --two-monitors): the tree stands just above the
// primary monitor's own panel, not where the screen's one work area ends; dragged onto the
// other monitor, which is then turned off as a monitor is unplugged, it is back in the corner,
// the program still running and its music heard on; dragged elsewhere on the primary, it stays;
// the monitor's return moves nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "harness/desktop.h"
#include "harness/heard_tones.h"
#include "harness/media.h"
#include "harness/sink_recorder.h"
#include "harness/test_monitors.h"
#include "harness/tint2_panel.h"
#include "harness/wait.h"
#include "harness/x11_windows.h"
#include "harness/xdo.h"
#include "native_pinewink.h"
#include "session_bus.h"

namespace linux_e2e {
namespace {

using namespace std::chrono_literals;

XRect Bounds(const e2e::TestMonitor& m) {
  return {m.left, m.top, m.left + m.width, m.top + m.height};
}
XRect Above(const XRect& monitor, int panel) {
  return {monitor.left, monitor.top, monitor.right, monitor.bottom - panel};
}


class X11Monitors : public ::testing::Test {
 protected:
  void SetUp() override {
    LINUX_E2E_REQUIRE_DISPLAY();
    E2E_REQUIRE_TWO_MONITORS();
    monitors_ = e2e::TestMonitors();
    display_ = std::make_unique<X11Windows>();
    windowManager_ = std::make_unique<WindowManager>();
    ASSERT_TRUE(x().WindowManagerTakesNewWindows());
    e2e::xdo::MoveTo({2, 2});  // the stated start: the pointer far from the tree's corner
    panels_ = std::make_unique<Tint2Panel>("bottom center horizontal", "all");
    // The screen's one work area ends where the shorter monitor's panel begins.
    const XRect second = Bounds(monitors_[1]);
    const XRect screenWorkArea{0, 0, second.right, second.bottom - kPanelSize};
    ASSERT_TRUE(e2e::WaitUntil([&] { return x().WorkArea() == screenWorkArea; }))
        << "openbox did not announce the work area of the two panels";
  }
  void TearDown() override {
    program_.reset();
    // The next case starts from both monitors, the tree's never dragged.
    if (monitors_.size() > 1) e2e::TurnOn(monitors_[1]);
    panels_.reset();
    windowManager_.reset();
  }

  X11Windows& x() { return *display_; }
  XRect PrimaryWorkArea() { return Above(Bounds(monitors_[0]), kPanelSize); }
  void StartProgram() {
    program_ = std::make_unique<NativePinewink>(x(), ArtifactDir());
    tree_ = program_->Tree();
  }
  bool TreeComesTo(const XRect& expected) {
    return e2e::WaitUntil([&] { return x().ScreenRect(tree_) == expected; });
  }
  std::string TreeText() { return Text(x().ScreenRect(tree_)); }

  std::vector<e2e::TestMonitor> monitors_;
  std::unique_ptr<X11Windows> display_;
  std::unique_ptr<WindowManager> windowManager_;
  std::unique_ptr<Tint2Panel> panels_;
  std::unique_ptr<NativePinewink> program_;
  unsigned long tree_ = 0;
};

TEST_F(X11Monitors, TheTreeStandsJustAboveThePrimaryMonitorsOwnPanel) {
  StartProgram();
  EXPECT_TRUE(TreeComesTo(CornerOf(PrimaryWorkArea()))) << "the tree stands at " << TreeText();
  EXPECT_TRUE(e2e::WaitUntil([&] {
    return program_->FrameShown(ArtifactDir() / "above-the-panel.png") >= 0;
  })) << "the screen does not show the whole tree above the panel";
}

// The tree dragged by (dx, dy) from its corner, then the second monitor turned off and on again.
struct Unplug {
  const char* name;
  int dx, dy;
  bool backInTheCorner;  // else it stays where it was put
  friend void PrintTo(const Unplug& u, std::ostream* os) { *os << u.name; }
};

class X11MonitorUnplugged : public X11Monitors, public ::testing::WithParamInterface<Unplug> {};

TEST_P(X11MonitorUnplugged, ATreeNoMonitorShowsComesBackToThePrimarysCornerOneShownStays) {
  const Unplug& u = GetParam();
  StartProgram();
  const XRect corner = CornerOf(PrimaryWorkArea());
  ASSERT_TRUE(TreeComesTo(corner)) << "the tree stands at " << TreeText();
  const e2e::xdo::Point from = program_->TreePixel();
  e2e::xdo::Drag(from, {from.x + u.dx, from.y + u.dy}, 12);
  const XRect put{corner.left + u.dx, corner.top + u.dy, corner.right + u.dx,
                  corner.bottom + u.dy};
  ASSERT_TRUE(TreeComesTo(put)) << "the drag left the tree at " << TreeText();

  e2e::TurnOff(monitors_[1]);
  if (u.backInTheCorner) {
    EXPECT_TRUE(TreeComesTo(corner)) << "the tree stands at " << TreeText();
    EXPECT_TRUE(e2e::WaitUntil([&] {
      return program_->FrameShown(ArtifactDir() / "back-in-the-corner.png") >= 0;
    })) << "the screen does not show the whole tree in the corner";
  } else {
    // Seen over a while: a tree that moves late could hide on a busy machine, one that stays
    // never looks as if it moved.
    EXPECT_FALSE(e2e::WaitUntil([&] { return x().ScreenRect(tree_) != put; }, 3s))
        << "the other monitor's going moved the tree to " << TreeText();
  }
  EXPECT_TRUE(program_->Process().Running()) << "the program ended with the monitor";

  // The monitor back moves nothing: a tree put somewhere stays there, one in the corner keeps
  // to it (tint2 makes its panels anew meanwhile, and the work area changes twice).
  e2e::TurnOn(monitors_[1]);
  if (u.backInTheCorner) {
    EXPECT_TRUE(TreeComesTo(corner)) << "the tree stands at " << TreeText();
  } else {
    EXPECT_FALSE(e2e::WaitUntil([&] { return x().ScreenRect(tree_) != put; }, 3s))
        << "the monitor's return moved the tree to " << TreeText();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Drags, X11MonitorUnplugged,
    ::testing::Values(Unplug{"OntoTheMonitorTurnedOff", 240, -400, true},
                      Unplug{"ElsewhereOnThePrimary", -300, -200, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that repeats, opened through the desktop's media controls, plays on through the going
// of the monitor the tree was on.
TEST_F(X11Monitors, TheMusicGoesOnWhenTheTreesMonitorIsTurnedOff) {
  LINUX_E2E_REQUIRE_SOUND();
  PrivateSessionBus bus;
  e2e::ScratchFolder music(ArtifactDir() / "music");
  e2e::MakeToneMp3(music.Path() / "tone.mp3", 880, 1.0);
  e2e::SinkRecorder recorder(std::getenv("PINEWINK_NULL_SINK"), ArtifactDir() / "sink.raw");
  StartProgram();
  const XRect corner = CornerOf(PrimaryWorkArea());
  ASSERT_TRUE(TreeComesTo(corner)) << "the tree stands at " << TreeText();
  const e2e::xdo::Point from = program_->TreePixel();
  e2e::xdo::Drag(from, {from.x + 240, from.y - 400}, 12);
  ASSERT_TRUE(TreeComesTo({corner.left + 240, corner.top - 400, corner.right + 240,
                           corner.bottom - 400}))
      << "the drag left the tree at " << TreeText();
  ASSERT_EQ(WaitForPlayerctl({"status"}, "Stopped"), "Stopped") << "not on the bus";
  ASSERT_EQ(Playerctl({"open", "file://" + (music.Path() / "tone.mp3").string()}), "");
  ASSERT_FALSE(e2e::WaitForTones(recorder, 1).empty()) << "nothing was heard";

  const double unplugged = recorder.SoFar().Seconds();
  e2e::TurnOff(monitors_[1]);
  ASSERT_TRUE(TreeComesTo(corner)) << "the tree stands at " << TreeText();
  // Heard on for three seconds past the unplugging: three more plays of the file.
  EXPECT_TRUE(e2e::WaitUntil([&] {
    const std::vector<e2e::HeardTone> tones = e2e::HeardTones(recorder.SoFar());
    return !tones.empty() && tones.back().end > unplugged + 3 &&
           e2e::SamePitch(tones.back().frequency, 880);
  })) << "heard: " << e2e::Describe(e2e::HeardTones(recorder.SoFar()));
  EXPECT_TRUE(program_->Process().Running()) << "the program ended with the monitor";
}

}  // namespace
}  // namespace linux_e2e
