// The native pinewink on a Wayland desktop whose compositor offers layer shell (sway, headless):
// the tree is a layer surface in the output's bottom-right corner, cut to the stored outline on
// a transparent surface (the wallpaper shows through), above a normal window while TopMost is
// checked and below it when not, twinkling, its hint shown when the pointer rests on it, just
// above a bottom panel and in the corner again when the panel goes, each twinkle a ready buffer
// with only its changed lights damaged; its menu works by the
// keyboard, About and the error box are ordinary windows, a click on its cut-away reaches the
// window beneath, "Play File" is heard, a drag of 5 px
// leaves it where it is and one of 6 px moves it, "Exit" ends it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "harness/desktop.h"
#include "harness/heard_tones.h"
#include "harness/media.h"
#include "harness/sink_recorder.h"
#include "harness/sway_session.h"
#include "harness/wait.h"
#include "surface_commits.h"
#include "wayland_pinewink.h"

namespace linux_e2e {
namespace {

// A colour that neither the art nor the covering window has.
constexpr e2e::Pixel kWallpaper{0x30, 0x60, 0x90};
constexpr e2e::Pixel kMagenta{0xff, 0x00, 0xff};

class LayerSurfaceTree : public ::testing::Test {
 protected:
  void SetUp() override {
    LINUX_E2E_REQUIRE_SWAY();
    sway_ = std::make_unique<SwaySession>(ArtifactDir(), kWallpaper);
    sway_->PointerTo(2, 2);  // far from the tree's corner
  }
  void TearDown() override {
    program_.reset();
    sway_.reset();
  }

  WaylandPinewink& Start(const std::filesystem::path& folder = ArtifactDir(),
                         const std::vector<std::string>& environment = {}) {
    program_ =
        std::make_unique<WaylandPinewink>(*sway_, folder, WaylandPinewink::Corner(), environment);
    return *program_;
  }
  e2e::Image Screen() { return sway_->Screenshot(ArtifactDir() / "screen.png"); }

  std::unique_ptr<SwaySession> sway_;
  std::unique_ptr<WaylandPinewink> program_;
  const std::vector<XRect> outline_ = StoredOutline();
};

TEST_F(LayerSurfaceTree, StandsInTheOutputsCornerWithTheWallpaperShowingThroughItsCutAway) {
  WaylandPinewink& program = Start();
  const XRect corner = WaylandPinewink::Corner();
  EXPECT_GE(program.FrameAt(corner), 0) << "no frame of the tree in the corner";
  const CutAway cut = CutAwayAt(Screen(), corner, kWallpaper);
  EXPECT_GT(cut.pixels, 0);
  EXPECT_EQ(cut.notWallpaper, 0) << "of " << cut.pixels << " pixels outside the outline";
}

TEST_F(LayerSurfaceTree, StandsJustAboveABottomPanel) {
  program_.reset();  // on a desktop with a panel instead
  sway_ = std::make_unique<SwaySession>(ArtifactDir(), kWallpaper, 30);
  sway_->PointerTo(2, 2);
  // The tree's own place is the output's corner; the compositor counts it from the panel's edge.
  program_ = std::make_unique<WaylandPinewink>(*sway_, ArtifactDir(), WaylandPinewink::Corner(30));
}

TEST_F(LayerSurfaceTree, FollowsTheCornerWhenThePanelGoesAwayWhileItIsUp) {
  program_.reset();
  sway_ = std::make_unique<SwaySession>(ArtifactDir(), kWallpaper, 30);
  sway_->PointerTo(2, 2);
  program_ = std::make_unique<WaylandPinewink>(*sway_, ArtifactDir(), WaylandPinewink::Corner(30));
  sway_->Command("bar mode invisible");
  EXPECT_TRUE(program_->ShowsTreeAt(WaylandPinewink::Corner(0)))
      << "the tree stayed above the panel's old edge";
}

TEST_F(LayerSurfaceTree, Twinkles) {
  WaylandPinewink& program = Start();
  const int first = program.FrameAt(WaylandPinewink::Corner());
  ASSERT_GE(first, 0);
  EXPECT_TRUE(e2e::WaitUntil([&] {
    const int now = program.FrameAt(WaylandPinewink::Corner());
    return now >= 0 && now != first;
  })) << "only frame "
      << first << " was seen";
}

// A twinkle is one of the frames' buffers, each made once, shown again with the damage of the
// lights that changed: no shared memory is made for it, and it takes again a small part of the
// tree, not all of it.  The program's protocol trace says what it sent.
TEST_F(LayerSurfaceTree, TwinklesFromBuffersMadeOnceTakingAgainOnlyWhatChanged) {
  WaylandPinewink& program = Start(ArtifactDir(), {"WAYLAND_DEBUG=client"});
  // The surface that twinkles is the one committed most often with a buffer.
  std::vector<SurfaceCommit> twinkle;
  ASSERT_TRUE(e2e::WaitUntil([&] {
    for (const auto& [surface, commits] : CommitsWithABuffer(program.Log(), program.LogStart()))
      if (commits.size() > twinkle.size()) twinkle = commits;
    return twinkle.size() >= 12;
  })) << "the trace shows "
      << twinkle.size() << " frames";
  // Past the first four, each of which may make its buffer.
  const std::vector<SurfaceCommit> later(twinkle.begin() + 4, twinkle.end());
  std::set<std::uint32_t> buffers;
  for (const SurfaceCommit& frame : twinkle) buffers.insert(frame.buffer);
  EXPECT_LE(buffers.size(), 4u) << "a buffer for each of " << twinkle.size() << " frames";
  EXPECT_EQ(later.back().poolsMadeBefore, later.front().poolsMadeBefore)
      << "shared memory was made for the twinkles";
  for (const SurfaceCommit& frame : later)
    EXPECT_LT(frame.damagedPixels, kTreeWidth * kTreeHeight / 4) << "the frame took again "
                                                                    "more than the lights";
}

TEST_F(LayerSurfaceTree, TheHintShowsWhenThePointerRestsOnTheTreeAndGoesAgain) {
  Start();
  const XRect corner = WaylandPinewink::Corner();
  // Where a bubble beside the tree would be: the output left of it, below the pointer's arrow
  // in the top-left corner.
  const auto bubblePixels = [&] {
    const e2e::Image screen = Screen();
    int count = 0;
    for (int y = 100; y < SwaySession::kHeight; ++y)
      for (int x = 0; x < corner.left; ++x)
        if (!(screen.At(x, y) == kWallpaper)) ++count;
    return count;
  };
  // Onto the tree, and once there (its arrow shows over the tree's pixels) a pixel further, as a
  // hand moves it: the pause starts with a movement over the tree, which entering it is not.
  sway_->PointerTo(corner.left + kTreeWidth / 2, corner.top + kTreeHeight / 2);
  ASSERT_TRUE(e2e::WaitUntil([&] { return program_->FrameAt(corner) < 0; }));
  sway_->PointerTo(corner.left + kTreeWidth / 2 + 1, corner.top + kTreeHeight / 2);
  EXPECT_TRUE(e2e::WaitUntil([&] { return bubblePixels() > 200; })) << "no hint came";
  sway_->PointerTo(2, 2);
  EXPECT_TRUE(e2e::WaitUntil([&] { return bubblePixels() < 200; })) << "the hint stayed";
}

TEST_F(LayerSurfaceTree, StaysAboveANormalWindowWhileTopMostAndIsCoveredWhenNot) {
  WaylandPinewink& program = Start();
  e2e::ChildProcess window(
      sway_->ClientCommand({"NO_AT_BRIDGE=1", PINEWINK_SOLID_WAYLAND_WINDOW, "Covering"}),
      ArtifactDir() / "window.log");
  ASSERT_TRUE(e2e::WaitUntil([&] { return Screen().At(300, 300) == kMagenta; }))
      << "the normal window did not fill the output";
  EXPECT_TRUE(program.ShowsTreeAt(WaylandPinewink::Corner())) << "the window covers the tree";

  program.Choose(MenuItem::kTopMost);
  const XRect corner = WaylandPinewink::Corner();
  EXPECT_TRUE(e2e::WaitUntil([&] {
    return Screen().At(corner.left + kTreeWidth / 2, corner.top + kTreeHeight / 2) == kMagenta;
  })) << "with TopMost off the normal window does not cover the tree";
}

// The first pixel outside the outline beside its top-most row (the star's point), in the tree:
// a pixel inside the tree's rectangle that only the input region, not the window's size, leaves
// to the window beneath.
std::pair<int, int> CutAwayBesideTheStar(const std::vector<XRect>& outline) {
  for (int y = 0; y < kTreeHeight; ++y)
    for (int x = 1; x < kTreeWidth; ++x)
      if (Covers(outline, x, y)) return {x - 1 > 0 && !Covers(outline, x - 1, y) ? x - 1 : x + 1, y};
  throw std::runtime_error("the outline covers nothing");
}

TEST_F(LayerSurfaceTree, AClickOnItsCutAwayReachesTheWindowBeneathAndOneOnTheTreeDoesNot) {
  WaylandPinewink& program = Start();
  const std::filesystem::path log = ArtifactDir() / "beneath.log";
  std::filesystem::remove(log);
  e2e::ChildProcess beneath(
      sway_->ClientCommand({"NO_AT_BRIDGE=1", PINEWINK_SOLID_WAYLAND_WINDOW, "Beneath"}), log);
  ASSERT_TRUE(e2e::WaitUntil([&] { return Screen().At(300, 300) == kMagenta; }))
      << "the normal window did not fill the output";
  const XRect corner = WaylandPinewink::Corner();
  ASSERT_TRUE(program.ShowsTreeAt(corner)) << "the window covers the tree";
  const auto [x, y] = CutAwayBesideTheStar(outline_);
  ASSERT_FALSE(Covers(outline_, x, y));
  sway_->Click(corner.left + x, corner.top + y, "button1");
  sway_->PointerTo(2, 2);
  EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::ReadFile(log).find("pressed") != std::string::npos; }))
      << "the click beside the star did not reach the window beneath";
  sway_->Click(corner.left + kTreeWidth / 2, corner.top + kTreeHeight / 2, "button1");
  sway_->PointerTo(2, 2);
  EXPECT_FALSE(e2e::WaitUntil([&] {
    const std::string heard = e2e::ReadFile(log);
    return heard.find("pressed") != heard.rfind("pressed");
  }, std::chrono::seconds(1))) << "a click on the tree reached the window beneath";
}

TEST_F(LayerSurfaceTree, ADragOfFivePixelsLeavesItWhereItIsAndOneOfSixMovesIt) {
  WaylandPinewink& program = Start();
  // Each drag starts where the one before left the tree: a drag within the tolerance that moved
  // it would put every later place off by its distance.
  struct Drag {
    int dx, dy;
  };
  const Drag drags[] = {{5, 0}, {-6, 0}, {0, -5}, {0, -6}, {-4, -3}, {-6, -6}};
  XRect at = WaylandPinewink::Corner();
  // The presses alternate between two rows of the tree 25 px apart: two presses at one place in
  // quick succession are a double-click, which opens "Play File".
  int row = kTreeHeight / 2;
  for (const Drag& drag : drags) {
    SCOPED_TRACE("drag by " + std::to_string(drag.dx) + "," + std::to_string(drag.dy));
    row = row == kTreeHeight / 2 ? kTreeHeight / 2 + 25 : kTreeHeight / 2;
    ASSERT_TRUE(Covers(outline_, kTreeWidth / 2, row));
    const int x = at.left + kTreeWidth / 2, y = at.top + row;
    program.DragTreeBy({x, y}, drag.dx, drag.dy);
    const bool moves = std::abs(drag.dx) > 5 || std::abs(drag.dy) > 5;
    if (moves)
      at = XRect{at.left + drag.dx, at.top + drag.dy, at.right + drag.dx, at.bottom + drag.dy};
    ASSERT_TRUE(program.ShowsTreeAt(at)) << "the tree is not at " << at.left << "," << at.top;
  }
}

TEST_F(LayerSurfaceTree, ExitFromTheMenuByTheKeyboardEndsTheProgram) {
  WaylandPinewink& program = Start();
  program.Choose(MenuItem::kExit);
  const std::optional<int> status = program.Process().WaitForExit(e2e::kDeadline);
  ASSERT_TRUE(status) << "the program is still running";
  EXPECT_EQ(*status, 0);
}

TEST_F(LayerSurfaceTree, AboutIsAnOrdinaryWindowThatTakesTheKeyboardAndClosesAsOne) {
  WaylandPinewink& program = Start();
  program.Choose(MenuItem::kAbout);
  ASSERT_TRUE(e2e::WaitUntil([&] { return sway_->IsFocused("About"); }))
      << "no About window has the keyboard";
  sway_->CloseFocused();
  EXPECT_TRUE(e2e::WaitUntil([&] { return !sway_->IsFocused("About"); }))
      << "the close request left the About window up";
  EXPECT_TRUE(program.Process().Running());
}

TEST_F(LayerSurfaceTree, ABrokenFileGivesTheErrorBoxAsAnOrdinaryWindowAndTheTreeGoesOn) {
  e2e::ScratchFolder music(ArtifactDir() / "music");
  e2e::WriteFile(music.Path() / "noise.mp3", e2e::RandomBytes(200000));
  WaylandPinewink& program = Start(music.Path());
  program.PlayFile(music.Path() / "noise.mp3");
  ASSERT_TRUE(e2e::WaitUntil([&] { return sway_->IsFocused(kApplicationTitle); }))
      << "no error box has the keyboard";
  sway_->Key("Return");  // its OK
  EXPECT_TRUE(e2e::WaitUntil([&] { return !sway_->IsFocused(kApplicationTitle); }))
      << "OK left the error box up";
  EXPECT_TRUE(program.ShowsTreeAt(WaylandPinewink::Corner()));
  program.Choose(MenuItem::kAbout);
  EXPECT_TRUE(e2e::WaitUntil([&] { return sway_->IsFocused("About"); }))
      << "after the error box the menu opened no About window";
}

TEST_F(LayerSurfaceTree, PlayFileThroughTheFileChooserIsHeard) {
  LINUX_E2E_REQUIRE_SOUND();
  e2e::ScratchFolder music(ArtifactDir() / "music");
  e2e::MakeToneMp3(music.Path() / "tone.mp3", 880, 1.0);
  e2e::SinkRecorder recorder(std::getenv("PINEWINK_NULL_SINK"), ArtifactDir() / "sink.raw");
  WaylandPinewink& program = Start(music.Path());
  program.PlayFile(music.Path() / "tone.mp3");
  const std::vector<e2e::HeardTone> tones = e2e::WaitForTones(recorder, 1);
  ASSERT_FALSE(tones.empty()) << "nothing was heard";
  EXPECT_TRUE(e2e::SamePitch(tones.front().frequency, 880));
}

}  // namespace
}  // namespace linux_e2e
