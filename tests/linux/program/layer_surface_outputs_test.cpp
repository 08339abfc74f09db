// The native pinewink on a Wayland desktop of two outputs side by side (sway, headless, the
// second made with create_output): the tree belongs to one output at a time.  A drag ends on the
// output under the pointer, and the tree stands there whole, never beyond that output's edges;
// dragged back, it is where it was put.  A change of the output's scale while the tree is up
// keeps it in the corner, and a later drag moves it by as many logical pixels on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "harness/desktop.h"
#include "harness/media.h"
#include "harness/sway_session.h"
#include "harness/wait.h"
#include "wayland_pinewink.h"

namespace linux_e2e {
namespace {

constexpr e2e::Pixel kWallpaper{0x30, 0x60, 0x90};
constexpr e2e::Pixel kMagenta{0xff, 0x00, 0xff};
// The second output, right of the first (1024 x 768) at its top edge: smaller, so that a place
// counted from the wrong output's corner shows.
constexpr int kSecondWidth = 800, kSecondHeight = 600;

XRect TreeAt(int left, int top) {
  return XRect{left, top, left + kTreeWidth, top + kTreeHeight};
}

class LayerSurfaceOutputs : public ::testing::Test {
 protected:
  void SetUp() override { LINUX_E2E_REQUIRE_SWAY(); }
  void TearDown() override {
    program_.reset();
    sway_.reset();
  }
  void StartOnTwoOutputs() {
    sway_ = std::make_unique<SwaySession>(ArtifactDir(), kWallpaper);
    sway_->AddSecondOutput(kSecondWidth, kSecondHeight);
    sway_->PointerTo(2, 2);
    program_ = std::make_unique<WaylandPinewink>(*sway_, ArtifactDir());
  }
  // Drags the tree standing at `at` by its middle so that its top-left goes to `to`.
  void DragTree(const XRect& at, int toLeft, int toTop) {
    const int row = (drags_++ % 2 == 0) ? kTreeHeight / 2 : kTreeHeight / 2 + 25;
    ASSERT_TRUE(Covers(outline_, kTreeWidth / 2, row));
    const int x = at.left + kTreeWidth / 2, y = at.top + row;
    const int dx = toLeft - at.left, dy = toTop - at.top;
    sway_->LeftDrag({{x, y}, {x + dx / 2, y + dy / 2}, {x + dx, y + dy}});
    // The arrow off the tree, first across the output it is on: the compositor redraws an
    // output the pointer left only where something changes on it, and a picture of the arrow
    // left on the tree would spoil the pixels compared.
    sway_->PointerTo(x + dx >= SwaySession::kWidth ? SwaySession::kWidth + 2 : 2, 2);
    sway_->PointerTo(2, 2);
  }

  std::unique_ptr<SwaySession> sway_;
  std::unique_ptr<WaylandPinewink> program_;
  const std::vector<XRect> outline_ = StoredOutline();
  int drags_ = 0;  // alternating rows: two presses at one place would be a double-click
};

TEST_F(LayerSurfaceOutputs, ADragOntoTheOtherOutputPutsTheTreeThereWholeAndBackAgain) {
  StartOnTwoOutputs();
  const XRect corner = WaylandPinewink::Corner();
  // Onto the second output, well inside it.
  const XRect onSecond = TreeAt(SwaySession::kWidth + 300, 200);
  DragTree(corner, onSecond.left, onSecond.top);
  ASSERT_TRUE(program_->ShowsTreeAt(onSecond))
      << "the tree is not at " << onSecond.left << "," << onSecond.top << " on the second output";
  // Towards the second output's foot, further than it reaches: the tree stops at its edge.
  const XRect atFoot = TreeAt(SwaySession::kWidth + 500, kSecondHeight - kTreeHeight);
  DragTree(onSecond, atFoot.left, kSecondHeight - kTreeHeight / 2);
  ASSERT_TRUE(program_->ShowsTreeAt(atFoot))
      << "the tree is not whole at the second output's foot, " << atFoot.left << ","
      << atFoot.top;
  // Back onto the first output, where it is put (near its corner, where the menu opens to the
  // tree's left, where Choose looks for it).
  const XRect back = TreeAt(900, 560);
  DragTree(atFoot, back.left, back.top);
  EXPECT_TRUE(program_->ShowsTreeAt(back))
      << "the tree is not at " << back.left << "," << back.top << " on the first output";
  // And its menu opens on it there.
  program_->Choose(MenuItem::kExit, back);
  EXPECT_TRUE(program_->Process().WaitForExit(e2e::kDeadline)) << "the menu's Exit did nothing";
}

TEST_F(LayerSurfaceOutputs, AnOutputAddedMovesNothingAndADragOntoItPutsTheTreeThere) {
  sway_ = std::make_unique<SwaySession>(ArtifactDir(), kWallpaper);
  sway_->PointerTo(2, 2);
  program_ = std::make_unique<WaylandPinewink>(*sway_, ArtifactDir());
  const XRect put = TreeAt(500, 300);
  DragTree(WaylandPinewink::Corner(), put.left, put.top);
  ASSERT_TRUE(program_->ShowsTreeAt(put));
  sway_->AddSecondOutput(kSecondWidth, kSecondHeight);
  EXPECT_FALSE(e2e::WaitUntil([&] { return program_->FrameAt(put) < 0; }, std::chrono::seconds(2)))
      << "the tree left the place it was put when an output was added";
  ASSERT_TRUE(program_->Process().Running());
  // The output added while the program runs is one to drag onto, as one there at the start is.
  const XRect onAdded = TreeAt(SwaySession::kWidth + 300, 200);
  DragTree(put, onAdded.left, onAdded.top);
  EXPECT_TRUE(program_->ShowsTreeAt(onAdded))
      << "the tree is not at " << onAdded.left << "," << onAdded.top << " on the output added";
}

TEST_F(LayerSurfaceOutputs, AfterAScaleChangeADraggedTreeKeepsItsPlaceAndADragMovesItAsFar) {
  sway_ = std::make_unique<SwaySession>(ArtifactDir(), kWallpaper);
  sway_->PointerTo(2, 2);
  program_ = std::make_unique<WaylandPinewink>(*sway_, ArtifactDir());
  const XRect corner = WaylandPinewink::Corner();
  DragTree(corner, corner.left - 50, corner.top);
  ASSERT_TRUE(program_->ShowsTreeAt(TreeAt(corner.left - 50, corner.top)));
  // 52 logical pixels from the output's right edge, at its foot: so it stays at scale 2, on an
  // output half as wide in logical pixels.
  sway_->SetScale(2);
  const XRect kept = TreeAt(SwaySession::kWidth / 2 - 52 - kTreeWidth,
                            SwaySession::kHeight / 2 - kTreeHeight);
  ASSERT_TRUE(program_->ShowsTreeAt(kept))
      << "the tree is not at " << kept.left << "," << kept.top << " at the new scale";
  DragTree(kept, kept.left - 50, kept.top);
  EXPECT_TRUE(program_->ShowsTreeAt(TreeAt(kept.left - 50, kept.top)))
      << "a drag of 50 logical pixels did not move the tree 50 logical pixels on the screen";
}

TEST_F(LayerSurfaceOutputs, TheHintOfATreeOnTheSecondOutputOpensThere) {
  StartOnTwoOutputs();
  const XRect onSecond = TreeAt(SwaySession::kWidth + 300, 200);
  DragTree(WaylandPinewink::Corner(), onSecond.left, onSecond.top);
  ASSERT_TRUE(program_->ShowsTreeAt(onSecond));
  const auto InTree = [&](int x, int y) {
    return x >= onSecond.left && x < onSecond.right && y >= onSecond.top && y < onSecond.bottom;
  };
  // Pixels that are not the wallpaper on each output, the tree's own and the pointer's in the
  // first output's top-left corner left out.
  const auto bubblePixels = [&](bool second) {
    const e2e::Image screen = sway_->Screenshot(ArtifactDir() / "hint.png");
    const int left = second ? SwaySession::kWidth : 0;
    const int right = second ? SwaySession::kWidth + kSecondWidth : SwaySession::kWidth;
    int count = 0;
    for (int y = 0; y < std::min(screen.height, second ? kSecondHeight : SwaySession::kHeight); ++y)
      for (int x = left; x < right && x < screen.width; ++x)
        if (!(x < 50 && y < 50) && !InTree(x, y) && !(screen.At(x, y) == kWallpaper)) ++count;
    return count;
  };
  // Onto the tree, and once there a pixel further, as a hand moves it (the pause starts with a
  // movement over the tree).
  const int x = onSecond.left + kTreeWidth / 2, y = onSecond.top + kTreeHeight / 2;
  sway_->PointerTo(x, y);
  ASSERT_TRUE(e2e::WaitUntil([&] { return program_->FrameAt(onSecond) < 0; }));
  sway_->PointerTo(x + 1, y);
  int onTheTrees = 0, onTheOther = 0;
  ASSERT_TRUE(e2e::WaitUntil([&] {
    onTheTrees = bubblePixels(true);
    onTheOther = bubblePixels(false);
    return onTheTrees > 200 || onTheOther > 200;
  })) << "no hint came";
  EXPECT_GT(onTheTrees, 200) << "no hint on the tree's output";
  EXPECT_EQ(onTheOther, 0) << "the hint, or some of it, opened on the other output";
}

}  // namespace
}  // namespace linux_e2e
