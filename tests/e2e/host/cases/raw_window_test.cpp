// The harness proved on a plain Win32 program (tests/e2e/apps/raw_window.cpp) whose every
// property is known: a top-most "T"-shaped popup at (100,100), 200x120, owned by a hidden window,
// that writes what it received into its title.
#include <gtest/gtest.h>

#include <memory>

#include "harness/driver.h"
#include "harness/environment.h"
#include "harness/screenshot.h"
#include "harness/sink_recorder.h"
#include "harness/sound_analysis.h"
#include "harness/wait.h"
#include "harness/wine_app.h"
#include "harness/xdo.h"

namespace e2e {
namespace {

const Rect kStartRect{100, 100, 300, 220};
const xdo::Point kInsideTop{200, 120};     // in the bar of the T
const xdo::Point kOutsideShape{110, 200};  // in the bounding box, left of the stem
const Pixel kGreen{0, 160, 0};

class RawWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    E2E_REQUIRE_DISPLAY();
    app_ = std::make_unique<WineApp>(driver_, Win32Bin() / "raw_window.exe");
    window_ = app_->WaitForWindow(WindowQuery::WithClass("PinewinkE2ERaw", true));
  }

  std::string Title() { return driver_.Info(window_).title; }
  // The title once it reads `expected` (the program updates it as events arrive).
  bool TitleBecomes(const std::string& expected) {
    return WaitUntil([&] { return Title() == expected; });
  }

  Driver driver_;
  std::unique_ptr<WineApp> app_;
  Hwnd window_ = 0;
};

TEST_F(RawWindowTest, DriverReportsStyleOwnerPlacementAndRegion) {
  WindowFacts facts = driver_.Info(window_);
  EXPECT_TRUE(facts.visible);
  EXPECT_TRUE(facts.popup);
  EXPECT_FALSE(facts.caption);
  EXPECT_TRUE(facts.topmost);
  EXPECT_FALSE(facts.toolWindow);
  EXPECT_EQ(facts.ownerClass, "PinewinkE2ERawOwner");
  EXPECT_FALSE(facts.ownerVisible);
  EXPECT_EQ(facts.windowRect, kStartRect);
  EXPECT_EQ(facts.clientRect, (Rect{0, 0, 200, 120}));
  EXPECT_EQ(facts.region, "complex");
  EXPECT_EQ(facts.regionRects, (std::vector<Rect>{{0, 0, 200, 60}, {50, 60, 150, 120}}));
  EXPECT_EQ(facts.pid, app_->WindowsPid());
  EXPECT_EQ(driver_.RootWindowAt(kInsideTop.x, kInsideTop.y), window_);
  EXPECT_NE(driver_.RootWindowAt(kOutsideShape.x, kOutsideShape.y), window_);
}

TEST_F(RawWindowTest, TaskbarRuleCountsOnlyVisibleUnownedWindows) {
  unsigned pid = app_->WindowsPid();
  EXPECT_TRUE(driver_.TaskbarButtons(pid).empty()) << "an owned popup gets no button";

  driver_.Post(window_, "WM_APP+1");  // shows an ordinary unowned window
  ASSERT_TRUE(WaitUntil([&] { return driver_.TaskbarButtons(pid).size() == 1; }));
  EXPECT_EQ(driver_.TaskbarButtons(pid)[0].className, "PinewinkE2ERawSecond");

  driver_.Post(window_, "WM_APP+2");  // hides it again
  EXPECT_TRUE(WaitUntil([&] { return driver_.TaskbarButtons(pid).empty(); }));
}

TEST_F(RawWindowTest, MouseReachesTheWindowOnlyInsideItsShape) {
  xdo::ClickAt(kOutsideShape);  // must not count
  xdo::ClickAt(kInsideTop);
  ASSERT_TRUE(TitleBecomes("clicks=1 dblclicks=0 rclicks=0 keys=0 tones=0")) << Title();

  xdo::RightClickAt(kInsideTop);
  ASSERT_TRUE(TitleBecomes("clicks=1 dblclicks=0 rclicks=1 keys=0 tones=0")) << Title();

  // A double-click is a press, then a press that the system turns into WM_LBUTTONDBLCLK.
  xdo::DoubleClickAt(kInsideTop);
  EXPECT_TRUE(TitleBecomes("clicks=2 dblclicks=1 rclicks=1 keys=0 tones=0")) << Title();
}

TEST_F(RawWindowTest, KeysReachTheWindowTheUserClicked) {
  xdo::ClickAt(kInsideTop);  // the program activates its window on a click
  ASSERT_TRUE(WaitUntil([&] { return driver_.Foreground() == window_; }));
  xdo::Key("space");
  EXPECT_TRUE(TitleBecomes("clicks=1 dblclicks=0 rclicks=0 keys=1 tones=0")) << Title();
}

TEST_F(RawWindowTest, DragInStepsMovesTheWindowByThePointersTravel) {
  xdo::Drag(kInsideTop, {kInsideTop.x + 150, kInsideTop.y + 90}, 15);
  Rect moved{kStartRect.left + 150, kStartRect.top + 90, kStartRect.right + 150,
             kStartRect.bottom + 90};
  EXPECT_TRUE(WaitUntil([&] { return driver_.Info(window_).windowRect == moved; }))
      << driver_.Info(window_).windowRect;
}

TEST_F(RawWindowTest, ScreenshotShowsTheShapeAndNotItsBoundingBox) {
  ASSERT_TRUE(WaitUntil([&] {
    return TakeScreenshot(ArtifactDir() / "screen.png").At(kInsideTop.x, kInsideTop.y) == kGreen;
  })) << "the window's paint never reached the screen";
  Image screen = TakeScreenshot(ArtifactDir() / "screen.png");
  EXPECT_EQ(screen.width, driver_.Metric("SM_CXSCREEN"));
  EXPECT_EQ(screen.height, driver_.Metric("SM_CYSCREEN"));
  EXPECT_EQ(screen.At(150, 200), kGreen) << "the stem";
  EXPECT_NE(screen.At(kOutsideShape.x, kOutsideShape.y), kGreen) << "cut away by the region";
}

TEST_F(RawWindowTest, RecorderHearsAToneThroughWineAtItsPitchAndLength) {
  E2E_REQUIRE_SOUND();
  SinkRecorder recorder(NullSink(), ArtifactDir() / "sink.raw");
  driver_.Post(window_, "WM_APP+3", 440, 1000);  // 440 Hz for 1 s through waveOut
  ASSERT_TRUE(TitleBecomes("clicks=0 dblclicks=0 rclicks=0 keys=0 tones=1")) << Title();
  // The title changes when waveOut reports the block done; the last of it may still be on its
  // way through the sound server.
  ASSERT_TRUE(WaitUntil([&] {
    auto segments = FindSoundSegments(recorder.SoFar());
    return !segments.empty() && recorder.SoFar().Seconds() > segments.back().end + 0.3;
  }));
  Recording recording = recorder.Stop();

  auto segments = FindSoundSegments(recording);
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_NEAR(segments[0].Duration(), 1.0, 0.05);
  EXPECT_NEAR(PitchOf(recording, segments[0]), 440, 5);
}

TEST_F(RawWindowTest, ClosingTheWindowEndsTheProgramCleanly) {
  ProcessResources resources = driver_.Resources(app_->WindowsPid());
  EXPECT_TRUE(resources.running);
  EXPECT_GT(resources.workingSet, 0);

  driver_.Post(window_, "WM_CLOSE");
  EXPECT_TRUE(driver_.WaitWindowGone(window_, kDeadline));
  EXPECT_EQ(app_->WaitForExit(), 0);
}

}  // namespace
}  // namespace e2e
