// The greeting hint of the real pinewink.exe under Wine, on every way back to the tree: after the
// bubble timed out, after the pointer only passed over, after the popup menu (closed with Escape,
// an item chosen with the keys, closed by a click elsewhere), after a drag and after the About
// window was closed.  Each time the pointer leaves the tree, stays away a moment, glides back and
// rests, and the bubble has to be on the screen again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "harness/driver.h"
#include "harness/environment.h"
#include "harness/glide.h"
#include "harness/program_facts.h"
#include "harness/screenshot.h"
#include "harness/stated_start.h"
#include "harness/wait.h"
#include "harness/wine_app.h"
#include "harness/xdo.h"

namespace e2e {
namespace {

// The bubble comes half a second after the pointer comes to rest; the fault this guards against
// is that it never comes, so a few seconds is plenty and keeps a red run short.
constexpr std::chrono::milliseconds kBubbleComes = 5s;
// It goes by itself 2.5 s after it came.
constexpr std::chrono::milliseconds kBubbleTimesOut = 10s;
// How far up-left of the tree the pointer goes when it leaves, and how long it stays away.
constexpr int kAway = 300;
constexpr int kGlideSteps = 20;  // of 20 ms, as a hand moves it
constexpr std::chrono::milliseconds kStayAway = 500ms;

class OrnamentHint;

bool Inside(const std::vector<Rect>& rects, int x, int y) {
  for (const Rect& r : rects) {
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  }
  return false;
}

struct HintPath {
  const char* name;
  // Brings the program from its start to the moment the pointer leaves the tree.
  std::function<void(OrnamentHint&)> before;
};

void PrintTo(const HintPath& path, std::ostream* out) {
  *out << path.name;
}

class OrnamentHint : public ::testing::TestWithParam<HintPath> {
 public:
  void SetUp() override {
    E2E_REQUIRE_DISPLAY();
    pointer_ = kParkedPointer;  // where the program's start leaves it
    app_ = std::make_unique<WineApp>(driver_, Win32Bin() / "pinewink.exe");
    tree_ = app_->WaitForWindow(WindowQuery::WithTitle(kTreeTitle, true));
    about_ = app_->WaitForWindow(WindowQuery::WithTitle(kAboutTitle));
    WaitForQuietScreen(driver_, app_->WindowsPid());
    ASSERT_FALSE(driver_.Info(about_).visible);
    // A point on the tree's middle column whose neighbour on the way up-left is beside the tree:
    // the pointer leaves the tree in the first step of its glide away and comes back in the last
    // step of its glide back, onto the very point it left from.  So the program sees no movement
    // on the tree between the two, only the pointer at the same point again.
    const std::vector<Rect> outline = driver_.Info(tree_).regionRects;
    const int step = kAway / kGlideSteps;
    for (int y = 40; y < kTreeHeight && !onTree_.y; ++y) {
      if (Inside(outline, kTreeWidth / 2, y) && !Inside(outline, kTreeWidth / 2 - step, y - step))
        onTree_ = {kTreeWidth / 2, y};
    }
    ASSERT_NE(onTree_.y, 0) << "no point of the tree to rest on";
  }

  // The program's visible tool window: the bubble.
  std::optional<WindowSummary> Bubble() {
    for (const WindowSummary& w : driver_.Windows(app_->WindowsPid())) {
      if (w.toolWindow && w.visible) return w;
    }
    return std::nullopt;
  }
  std::optional<Hwnd> Menu(std::chrono::milliseconds wait = kDeadline) {
    WindowQuery query = WindowQuery::WithClass("#32768", true);
    query.pid = app_->WindowsPid();
    return driver_.FindWindow(query, wait);
  }

  // The point of the tree the pointer rests on, on the screen where the tree stands now.
  xdo::Point TreePoint() {
    const Rect r = driver_.Info(tree_).windowRect;
    return {r.left + onTree_.x, r.top + onTree_.y};
  }
  xdo::Point AwayFromTree() {
    const xdo::Point tree = TreePoint();
    return {tree.x - kAway, tree.y - kAway};
  }

  void GlideTo(xdo::Point to) {
    xdo::Glide(pointer_, to, kGlideSteps);
    pointer_ = to;
  }
  void RightClickOnTree() {
    pointer_ = TreePoint();
    xdo::RightClickAt(pointer_);
  }

  // Opens the menu on the tree; returns it once it is on the screen.
  Hwnd OpenMenu() {
    RightClickOnTree();
    const std::optional<Hwnd> menu = Menu();
    if (!menu) throw std::runtime_error("the popup menu did not open");
    return *menu;
  }
  void WaitMenuGone(Hwnd menu) {
    if (!driver_.WaitWindowGone(menu, kDeadline) && driver_.Info(menu).visible)
      throw std::runtime_error("the popup menu stayed open");
  }
  // Opens the menu and chooses the item with the keys.
  void ChooseByKeys(MenuItem item) {
    const Hwnd menu = OpenMenu();
    for (int i = 0; i < DownPressesTo(item); ++i) xdo::Key("Down");
    xdo::Key("Return");
    WaitMenuGone(menu);
  }

  // The bubble is up, and its face is on the screen: within its outline, one light colour (the
  // tooltip colour) fills most of it and the dark of its border and text the rest.
  void ExpectBubbleOnTheScreen(const std::string& when) {
    std::optional<WindowSummary> bubble;
    ASSERT_TRUE(WaitUntil([&] { return (bubble = Bubble()).has_value(); }, kBubbleComes))
        << "no bubble " << when;
    const WindowFacts facts = driver_.Info(bubble->hwnd);
    const Image shot = TakeScreenshot(ArtifactDir() / "bubble.png");
    std::map<std::tuple<int, int, int>, int> colours;
    int inside = 0, dark = 0;
    for (const Rect& band : facts.regionRects) {
      for (int y = facts.windowRect.top + band.top; y < facts.windowRect.top + band.bottom; ++y) {
        for (int x = facts.windowRect.left + band.left; x < facts.windowRect.left + band.right;
             ++x) {
          if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
          const Pixel p = shot.At(x, y);
          ++inside;
          ++colours[{p.r, p.g, p.b}];
          if (p.r + p.g + p.b < 3 * 64) ++dark;
        }
      }
    }
    ASSERT_GT(inside, 0) << "the bubble at " << facts.windowRect << " is off the screen " << when;
    const auto face = std::max_element(colours.begin(), colours.end(),
                                       [](auto& a, auto& b) { return a.second < b.second; });
    const auto [r, g, b] = face->first;
    EXPECT_GT(r + g + b, 3 * 192) << "the bubble's face is not light " << when;
    EXPECT_GT(face->second, inside / 2)
        << "the bubble at " << facts.windowRect << " does not show its face " << when;
    EXPECT_GT(dark, 0) << "no border or text in the bubble " << when;
    EXPECT_GT(face->second + dark, inside * 9 / 10)
        << "something else shows through the bubble " << when;
  }

  Driver driver_;
  std::unique_ptr<WineApp> app_;
  Hwnd tree_ = 0, about_ = 0;
  xdo::Point onTree_;  // in the window
  xdo::Point pointer_;
};

TEST_P(OrnamentHint, LeavingTheTreeAndComingBackToRestShowsTheBubbleAgain) {
  ASSERT_NO_FATAL_FAILURE(GetParam().before(*this));
  GlideTo(AwayFromTree());
  std::this_thread::sleep_for(kStayAway);  // the user's pause away from the tree
  ASSERT_TRUE(WaitUntil([&] { return !Bubble(); })) << "the bubble stayed with the pointer away";
  GlideTo(TreePoint());
  ExpectBubbleOnTheScreen("when the pointer came back and rested");
}

INSTANTIATE_TEST_SUITE_P(
    Paths, OrnamentHint,
    ::testing::Values(
        HintPath{"AfterTheBubbleTimedOut",
                 [](OrnamentHint& t) {
                   t.GlideTo(t.TreePoint());
                   t.ExpectBubbleOnTheScreen("at the first rest");
                   ASSERT_TRUE(WaitUntil([&] { return !t.Bubble(); }, kBubbleTimesOut))
                       << "the bubble did not go by itself";
                 }},
        HintPath{"AfterThePointerOnlyPassedOver",
                 // Onto the tree and straight off again: on it for a few steps only.
                 [](OrnamentHint& t) { t.GlideTo(t.TreePoint()); }},
        HintPath{"AfterTheMenuWasClosedWithEscape",
                 [](OrnamentHint& t) {
                   t.GlideTo(t.TreePoint());
                   const Hwnd menu = t.OpenMenu();
                   xdo::Key("Escape");
                   t.WaitMenuGone(menu);
                 }},
        HintPath{"AfterAnimationWasSwitchedOffAndOnWithTheKeys",
                 [](OrnamentHint& t) {
                   t.GlideTo(t.TreePoint());
                   t.ChooseByKeys(MenuItem::kAnimation);
                   t.ChooseByKeys(MenuItem::kAnimation);
                 }},
        HintPath{"AfterTopMostWasSwitchedOffAndOnWithTheKeys",
                 [](OrnamentHint& t) {
                   t.GlideTo(t.TreePoint());
                   t.ChooseByKeys(MenuItem::kTopMost);
                   t.ChooseByKeys(MenuItem::kTopMost);
                 }},
        HintPath{"AfterTheMenuWasClosedByAClickElsewhere",
                 [](OrnamentHint& t) {
                   t.GlideTo(t.TreePoint());
                   const Hwnd menu = t.OpenMenu();
                   t.pointer_ = t.AwayFromTree();
                   xdo::ClickAt(t.pointer_);
                   t.WaitMenuGone(menu);
                 }},
        HintPath{"AfterADrag",
                 [](OrnamentHint& t) {
                   t.GlideTo(t.TreePoint());
                   const Rect before = t.driver_.Info(t.tree_).windowRect;
                   const xdo::Point from = t.TreePoint(), to{from.x - 300, from.y - 200};
                   xdo::Drag(from, to, 12);
                   t.pointer_ = to;
                   ASSERT_TRUE(WaitUntil([&] {
                     return t.driver_.Info(t.tree_).windowRect.left == before.left - 300;
                   })) << "the drag did not move the tree";
                 }},
        HintPath{"AfterTheAboutWindowWasClosed",
                 [](OrnamentHint& t) {
                   t.GlideTo(t.TreePoint());
                   t.ChooseByKeys(MenuItem::kAbout);
                   ASSERT_TRUE(WaitUntil([&] { return t.driver_.Info(t.about_).visible; }))
                       << "\"About\" did not show the window";
                   // Its "close" button, at its place in the About window's client area.
                   const WindowFacts about = t.driver_.Info(t.about_);
                   const Rect frame = about.windowRect;
                   const int side = (frame.Width() - about.clientRect.Width()) / 2;
                   const int top = frame.Height() - about.clientRect.Height() - side;
                   t.pointer_ = {frame.left + side + 8 + 16, frame.top + top + 108 + 10};
                   xdo::ClickAt(t.pointer_);
                   ASSERT_TRUE(WaitUntil([&] { return !t.driver_.Info(t.about_).visible; }))
                       << "\"close\" did not hide the About window";
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
