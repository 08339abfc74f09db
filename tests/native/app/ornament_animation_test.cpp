// The twinkle in virtual time: which frame each tick of Timer1 shows, and the "Animation"
// switch.
#include "ProgramFixture.h"
#include "art/Art.h"
#include "forms/Menus.h"
#include "forms/Timer.h"
#include "forms/sim/SimCanvas.h"
#include "widgets/fcImageForm.h"

namespace {

class Twinkle : public ProgramFixture {
 protected:
  Twinkle() { Start(); }

  // The index of the preloaded frame the picture shares its pixels with; -1 for none (the
  // layout's own copy of the first frame before the first tick).
  int ShownFrame() const {
    for (int i = 0; i < 4; ++i) {
      if (Form1->fcImageForm1->Picture().SharesPixelsWith(Frames[i])) return i;
    }
    return -1;
  }
  std::vector<int> FramesOverTicks(int ticks) {
    std::vector<int> shown;
    for (int i = 0; i < ticks; ++i) {
      sim.Advance(500);
      shown.push_back(ShownFrame());
    }
    return shown;
  }
  static std::vector<uint8_t> Bytes(const forms::TBitmap& b) {
    return {b.Dib().begin(), b.Dib().end()};
  }
};

TEST_F(Twinkle, FirstTickShowsThePictureAlreadyThereAndTheCycleWrapsWithoutAPause) {
  EXPECT_EQ(ShownFrame(), -1);
  EXPECT_EQ(Bytes(Form1->fcImageForm1->Picture()), Bytes(Frames[0]))
      << "the layout's picture is the first frame, pixel for pixel";
  sim.Advance(499);
  EXPECT_EQ(ShownFrame(), -1) << "no tick before 500 ms";
  EXPECT_EQ(FramesOverTicks(9), (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0}));
}

TEST_F(Twinkle, FramesAreTheFourResourcesDecodedOnceAndNeverCopied) {
  for (int i = 0; i < 4; ++i) {
    auto stored = art::Find("BITMAP_" + std::to_string(i + 1));
    EXPECT_EQ(Bytes(Frames[i]), std::vector<uint8_t>(stored.begin(), stored.end())) << i;
  }
  const uint8_t* firstPixels = Frames[0].Dib().data();
  FramesOverTicks(8);
  EXPECT_EQ(Frames[0].Dib().data(), firstPixels);
  // Each tick repaints the picture from the frame's own pixels.
  sim.Advance(500);
  forms::sim::SimCanvas canvas;
  Ornament().listener.OnPaint(canvas);
  ASSERT_EQ(canvas.calls, (std::vector<std::string>{"DrawDib 0,0,77,150"}));
  EXPECT_EQ(canvas.dibs[0], Frames[0].Dib().data());
}

TEST_F(Twinkle, GoesOnWhileTheAboutWindowIsUp) {
  ChooseMenu(L"About");
  EXPECT_EQ(FramesOverTicks(5), (std::vector<int>{0, 1, 2, 3, 0}));
}

TEST_F(Twinkle, OutlineAndSizeNeverChangeWhileTheFramesChange) {
  const size_t logBefore = sim.log.size();
  const int invalidationsBefore = Ornament().invalidations;
  FramesOverTicks(12);
  EXPECT_EQ(Ornament().regionApplications, 1);
  EXPECT_EQ(Ornament().bounds, (forms::Rect{945, 588, 1022, 738}));
  EXPECT_EQ(sim.log.size(), logBefore) << "a tick makes no platform call but the repaint";
  EXPECT_EQ(Ornament().invalidations - invalidationsBefore, 12);
}

TEST_F(Twinkle, SwitchingOffAndOnResumesWithTheNextFrame500msAfterSwitchingOn) {
  FramesOverTicks(2);  // frames 1 and 2 shown
  sim.Advance(200);
  ChooseMenu(L"Animation");
  EXPECT_FALSE(Form1->Animation1->Checked());
  EXPECT_FALSE(Form1->Timer1->Enabled());
  sim.Advance(3000);
  EXPECT_EQ(ShownFrame(), 1) << "the frame on the screen stays";

  ChooseMenu(L"Animation");
  EXPECT_TRUE(Form1->Animation1->Checked());
  EXPECT_TRUE(Form1->Timer1->Enabled());
  sim.Advance(499);
  EXPECT_EQ(ShownFrame(), 1);
  sim.Advance(1);
  EXPECT_EQ(ShownFrame(), 2);
}

TEST_F(Twinkle, SwitchedOffAtTheFourthFrameItGoesOnWithTheFirst) {
  FramesOverTicks(4);
  ASSERT_EQ(ShownFrame(), 3);
  EXPECT_EQ(FramePos, 4);
  ChooseMenu(L"Animation");
  ChooseMenu(L"Animation");
  EXPECT_EQ(FramesOverTicks(2), (std::vector<int>{0, 1}));
}

TEST_F(Twinkle, CheckMarkDecidesEvenWhenTheTimerWasChangedBehindIt) {
  Form1->Timer1->SetEnabled(false);  // not through the menu
  ChooseMenu(L"Animation");          // still checked: it switches off
  EXPECT_FALSE(Form1->Animation1->Checked());
  EXPECT_FALSE(Form1->Timer1->Enabled());
}

// With no timer left, the system refuses; the box says so, the item stays checked and the tree
// stays still until the item is used again.
TEST_F(Twinkle, NoTimerLeftReportsAndLeavesTheItemChecked) {
  ChooseMenu(L"Animation");
  sim.LimitTimers(sim.ActiveTimerCount());
  ChooseMenu(L"Animation");
  ASSERT_EQ(sim.errorBoxes.size(), 1u);
  EXPECT_EQ(sim.errorBoxes[0].text, L"Not enough timers available.");
  EXPECT_TRUE(Form1->Animation1->Checked());
  const int before = ShownFrame();
  sim.Advance(2000);
  EXPECT_EQ(ShownFrame(), before);
}

}  // namespace
