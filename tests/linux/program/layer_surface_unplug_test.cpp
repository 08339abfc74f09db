// The native pinewink on a Wayland desktop whose output goes away under the tree (sway nested in
// the test's X display, two outputs, the first one's window closed as a user closes it, and the
// output is gone): the program goes on, its tree back whole in the remaining output's corner as
// if just started, the music it plays heard on, and the toolkit has nothing to complain of.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>

#include "harness/desktop.h"
#include "harness/heard_tones.h"
#include "harness/media.h"
#include "harness/nested_sway.h"
#include "harness/sink_recorder.h"
#include "harness/wait.h"
#include "native_pinewink.h"
#include "session_bus.h"

namespace linux_e2e {
namespace {

constexpr e2e::Pixel kWallpaper{0x30, 0x60, 0x90};

class LayerSurfaceUnplug : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string missing = MissingNestedSway(); !missing.empty())
      GTEST_SKIP() << "needs " << missing;
    // The outputs are windows of the test's X display, which a user closes through the window
    // manager, as the case does (wmctrl): one is started where the display has none.
    windowManager_ = std::make_unique<WindowManager>();
    sway_ = std::make_unique<NestedSway>(ArtifactDir(), kWallpaper);
  }
  void TearDown() override {
    if (program_ && program_->Running()) {
      program_->Signal(SIGTERM);
      if (!program_->WaitForExit(e2e::kDeadline)) program_->Kill();
    }
    program_.reset();
    sway_.reset();
    windowManager_.reset();
  }

  // Whether the tree shows in the bottom-right corner of the screenshot's layout (the corner of
  // the output at its right end), 2 px from its right edge, within the common deadline.
  bool ShowsTreeInTheLastOutputsCorner() {
    int shot = 0;
    return e2e::WaitUntil([&] {
      const e2e::Image screen =
          sway_->Screenshot(ArtifactDir() / ("screen-" + std::to_string(shot++ % 4) + ".png"));
      const int right = screen.width - 2, bottom = screen.height;
      return FrameOnScreen(screen, XRect{right - kTreeWidth, bottom - kTreeHeight, right, bottom},
                           outline_, frames_) >= 0;
    });
  }

  std::unique_ptr<WindowManager> windowManager_;
  std::unique_ptr<NestedSway> sway_;
  std::unique_ptr<e2e::ChildProcess> program_;
  const std::filesystem::path log_ = ArtifactDir() / "pinewink.log";
  const std::vector<XRect> outline_ = StoredOutline();
  const std::vector<imaging::IndexedImage> frames_ = Frames();

  void Start() {
    std::filesystem::remove(log_);
    program_ = std::make_unique<e2e::ChildProcess>(
        sway_->ClientCommand({"GSETTINGS_BACKEND=memory", PINEWINK_PROGRAM}), log_, ArtifactDir());
  }
  // It starts on the first output, the left one of the two.
  bool ShowsTreeInTheFirstOutputsCorner() {
    return e2e::WaitUntil([&] {
      const e2e::Image screen = sway_->Screenshot(ArtifactDir() / "start.png");
      const int right = screen.width / 2 - 2, bottom = screen.height;
      return FrameOnScreen(screen, XRect{right - kTreeWidth, bottom - kTreeHeight, right, bottom},
                           outline_, frames_) >= 0;
    });
  }
};

TEST_F(LayerSurfaceUnplug, TheOutputOfTheTreeGoesAndTheTreeComesBackOnTheOtherOne) {
  Start();
  ASSERT_TRUE(ShowsTreeInTheFirstOutputsCorner()) << "no tree in the first output's corner";

  sway_->CloseOutput("X11-1");
  ASSERT_EQ(sway_->OutputCount(), 1);
  EXPECT_TRUE(ShowsTreeInTheLastOutputsCorner()) << "the tree did not come back on the other output";
  EXPECT_TRUE(program_->Running()) << "the program ended when its output went";
  const std::vector<std::string> warnings = ToolkitWarningsIn(log_, 0);
  EXPECT_TRUE(warnings.empty()) << warnings.size() << " toolkit warning(s), the first: "
                                << (warnings.empty() ? "" : warnings.front());
}

// A file that repeats, opened through the desktop's media controls (no input reaches a nested
// sway's seat): its repeats go on through the output's going.
TEST_F(LayerSurfaceUnplug, TheMusicGoesOnWhenTheOutputGoes) {
  LINUX_E2E_REQUIRE_SOUND();
  PrivateSessionBus bus;
  e2e::ScratchFolder music(ArtifactDir() / "music");
  e2e::MakeToneMp3(music.Path() / "tone.mp3", 880, 1.0);
  e2e::SinkRecorder recorder(std::getenv("PINEWINK_NULL_SINK"), ArtifactDir() / "sink.raw");
  Start();
  ASSERT_TRUE(ShowsTreeInTheFirstOutputsCorner()) << "no tree in the first output's corner";
  ASSERT_EQ(WaitForPlayerctl({"status"}, "Stopped"), "Stopped") << "not on the bus";
  ASSERT_EQ(Playerctl({"open", "file://" + (music.Path() / "tone.mp3").string()}), "");
  ASSERT_FALSE(e2e::WaitForTones(recorder, 1).empty()) << "nothing was heard";

  const double unplugged = recorder.SoFar().Seconds();
  sway_->CloseOutput("X11-1");
  ASSERT_TRUE(ShowsTreeInTheLastOutputsCorner()) << "the tree did not come back";
  // Heard on for three seconds past the unplugging: three more plays of the file.
  EXPECT_TRUE(e2e::WaitUntil([&] {
    const std::vector<e2e::HeardTone> tones = e2e::HeardTones(recorder.SoFar());
    return !tones.empty() && tones.back().end > unplugged + 3 &&
           e2e::SamePitch(tones.back().frequency, 880);
  })) << "heard: " << e2e::Describe(e2e::HeardTones(recorder.SoFar()));
  EXPECT_TRUE(program_->Running());
}

}  // namespace
}  // namespace linux_e2e
