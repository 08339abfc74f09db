// The native pinewink on a Wayland desktop whose output goes away under the tree (sway nested in
// the test's X display, two outputs, the first one's window closed as a user closes it, and the
// output is gone): the program goes on, its tree back whole in the remaining output's corner as
// if just started, the music it plays heard on, an About window that was open still closes by
// its button, and the toolkit has nothing to complain of.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <optional>
#include <string>

#include "harness/desktop.h"
#include "harness/heard_tones.h"
#include "harness/media.h"
#include "harness/nested_sway.h"
#include "harness/sink_recorder.h"
#include "harness/sway_session.h"
#include "harness/sway_tree.h"
#include "harness/vnc_input.h"
#include "harness/wait.h"
#include "native_pinewink.h"
#include "session_bus.h"
#include "wayland_pinewink.h"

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

// A VNC server on one output of the nested sway: its pointer and keyboard are the seat's, the
// pointer on that output only, at its own pixels.
class OutputInput {
 public:
  OutputInput(const NestedSway& sway, const std::string& output, const std::filesystem::path& log) {
    const int port = FreeLoopbackPort();
    server_ = std::make_unique<e2e::ChildProcess>(
        sway.ClientCommand({"wayvnc", "-o", output, "127.0.0.1", std::to_string(port)}), log);
    e2e::WaitUntil([&] {
      if (!server_->Running()) return true;
      try {
        input_ = std::make_unique<VncInput>(port);
      } catch (const std::runtime_error&) {
        return false;
      }
      return true;
    });
    if (!input_) throw std::runtime_error("the VNC server did not start; see " + log.string());
  }
  void Click(int x, int y, std::uint8_t button) {
    input_->Pointer(x, y, 0);
    input_->Pointer(x, y, button);
    input_->Pointer(x, y, 0);
  }
  void Key(std::uint32_t keysym) {
    input_->Send(keysym, true);
    input_->Send(keysym, false);
  }

 private:
  std::unique_ptr<e2e::ChildProcess> server_;
  std::unique_ptr<VncInput> input_;
};

TEST_F(LayerSurfaceUnplug, AnAboutWindowOpenWhenTheOutputGoesStillClosesByItsButton) {
  if (std::string missing = MissingSway(); !missing.empty()) GTEST_SKIP() << "needs " << missing;
  Start();
  ASSERT_TRUE(ShowsTreeInTheFirstOutputsCorner()) << "no tree in the first output's corner";
  OutputInput first(*sway_, "X11-1", ArtifactDir() / "wayvnc-1.log");
  OutputInput second(*sway_, "X11-2", ArtifactDir() / "wayvnc-2.log");
  // The tree's menu by a right-click on its middle, About by the keyboard.
  const e2e::Image screen = sway_->Screenshot(ArtifactDir() / "start.png");
  const int outputWidth = screen.width / 2;
  first.Click(outputWidth - 2 - kTreeWidth / 2, screen.height - kTreeHeight / 2, 4);
  first.Key(XK_Down);  // About, the first item
  first.Key(XK_Return);
  ASSERT_TRUE(e2e::WaitUntil([&] { return WindowInTree(sway_->Tree(), "About").has_value(); }))
      << "no About window opened";

  sway_->CloseOutput("X11-1");
  ASSERT_TRUE(ShowsTreeInTheLastOutputsCorner()) << "the tree did not come back";
  std::optional<SwayWindow> about;
  ASSERT_TRUE(e2e::WaitUntil([&] {
    about = WindowInTree(sway_->Tree(), "About");
    return about && about->output == "X11-2";
  })) << "the About window is not on the remaining output";
  // The server's pixels are the output's own, counted from its corner in the layout.
  const std::optional<LayoutRect> remaining = OutputInTree(sway_->Tree(), "X11-2");
  ASSERT_TRUE(remaining);
  const auto [x, y] = AboutCloseButton(about->rect);
  second.Click(x - remaining->x, y - remaining->y, 1);
  EXPECT_TRUE(e2e::WaitUntil([&] { return !WindowInTree(sway_->Tree(), "About"); }))
      << "its close button left the About window up";
  EXPECT_TRUE(program_->Running());
}

// A file that repeats, opened through the desktop's media controls: its repeats go on through
// the output's going.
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
