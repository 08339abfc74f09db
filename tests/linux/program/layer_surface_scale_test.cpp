// The native pinewink on a HiDPI Wayland desktop (sway's output at an integer scale N): the
// layer surface is drawn at the output's scale with each pixel of the art an N by N block (crisp,
// not smoothed), cut along the outline with the wallpaper showing through, in the output's corner
// counted in logical pixels; its menu opens on it and works; a drag's tolerance is 5 logical
// pixels, not 5 device pixels.  The session reads the screen and moves the pointer in logical
// pixels (see SwaySession::Screenshot), so a block drawn smoothed or off its grid is seen.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "harness/desktop.h"
#include "harness/sway_session.h"
#include "harness/wait.h"
#include "wayland_pinewink.h"

namespace linux_e2e {
namespace {

constexpr e2e::Pixel kWallpaper{0x30, 0x60, 0x90};

class ScaledLayerSurfaceTree : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    LINUX_E2E_REQUIRE_SWAY();
    sway_ = std::make_unique<SwaySession>(ArtifactDir(), kWallpaper, 0, Scale());
    sway_->PointerTo(2, 2);
    program_ = std::make_unique<WaylandPinewink>(*sway_, ArtifactDir(), Corner());
  }
  void TearDown() override {
    program_.reset();
    sway_.reset();
  }

  int Scale() const { return GetParam(); }
  XRect Corner() const { return WaylandPinewink::Corner(0, Scale()); }

  std::unique_ptr<SwaySession> sway_;
  std::unique_ptr<WaylandPinewink> program_;
  const std::vector<XRect> outline_ = StoredOutline();
};

TEST_P(ScaledLayerSurfaceTree, StandsCrispInTheCornerWithTheWallpaperShowingThroughItsCutAway) {
  const XRect corner = Corner();
  // A frame in every block inside the outline (the program's constructor waited for it) ...
  ASSERT_GE(program_->FrameAt(corner), 0);
  // ... and the wallpaper, unblurred, in every block outside it.
  const CutAway cut =
      CutAwayAt(sway_->Screenshot(ArtifactDir() / "screen.png"), corner, kWallpaper);
  EXPECT_GT(cut.pixels, 0);
  EXPECT_EQ(cut.notWallpaper, 0) << "of " << cut.pixels << " logical pixels outside the outline";
}

TEST_P(ScaledLayerSurfaceTree, ItsMenuWorksAndADragMovesItOnlyBeyondFiveLogicalPixels) {
  // A drag of 5 logical pixels is 5N device pixels: a tolerance counted in device pixels moves
  // the tree on the first of these.
  struct Drag {
    int dx, dy;
  };
  const Drag drags[] = {{5, 0}, {-6, 0}, {0, -5}, {0, -6}};
  XRect at = Corner();
  int row = kTreeHeight / 2;  // alternating rows: two presses at one place are a double-click
  for (const Drag& drag : drags) {
    SCOPED_TRACE("drag by " + std::to_string(drag.dx) + "," + std::to_string(drag.dy));
    row = row == kTreeHeight / 2 ? kTreeHeight / 2 + 25 : kTreeHeight / 2;
    ASSERT_TRUE(Covers(outline_, kTreeWidth / 2, row));
    const int x = at.left + kTreeWidth / 2, y = at.top + row;
    program_->DragTreeBy({x, y}, drag.dx, drag.dy);
    if (std::abs(drag.dx) > 5 || std::abs(drag.dy) > 5)
      at = XRect{at.left + drag.dx, at.top + drag.dy, at.right + drag.dx, at.bottom + drag.dy};
    ASSERT_TRUE(program_->ShowsTreeAt(at)) << "the tree is not at " << at.left << "," << at.top;
  }

  // Exit, whose effect no window of its own hides: About would open over the place where the
  // menu is watched for going, on an output this small.
  program_->Choose(MenuItem::kExit, at);
  const std::optional<int> status = program_->Process().WaitForExit(e2e::kDeadline);
  ASSERT_TRUE(status) << "the menu's Exit left the program running";
  EXPECT_EQ(*status, 0);
}

INSTANTIATE_TEST_SUITE_P(OutputScale, ScaledLayerSurfaceTree, ::testing::Values(2, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "x" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace linux_e2e
