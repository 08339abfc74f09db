// The real pinewink.exe under Wine, looked at and handled from outside: where the tree stands,
// its outline, the top-most band and the taskbar, the mouse on and beside the tree, the outline
// drag, the menu's switches, the twinkle on the screen, and the two ways to end the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>

#include "harness/driver.h"
#include "harness/environment.h"
#include "harness/process.h"
#include "harness/program_facts.h"
#include "harness/screenshot.h"
#include "harness/stated_start.h"
#include "harness/stored_art.h"
#include "harness/wait.h"
#include "harness/wine_app.h"
#include "harness/xdo.h"

namespace e2e {
namespace {

// Runs xdotool with these arguments; a failure fails the test.
void Xdotool(std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  const CommandResult result = Run(args, 30s);
  ASSERT_TRUE(result.Succeeded()) << CommandLine(args) << ": " << result.err;
}

class OrnamentE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    E2E_REQUIRE_DISPLAY();
    outline_ = StoredOutline();
    app_ = std::make_unique<WineApp>(driver_, Win32Bin() / "pinewink.exe");
    tree_ = app_->WaitForWindow(WindowQuery::WithTitle(kTreeTitle, true));
    WaitForQuietScreen(driver_, app_->WindowsPid());
    start_ = driver_.Info(tree_).windowRect;
    // Two pixels of the tree on its middle column, far enough apart that presses on them never
    // make a double-click, and a white one beside the tree; all on the screen (the tree's foot
    // may stand below the screen's edge, as the formula puts it).
    const int screenHeight = driver_.Metric("SM_CYSCREEN");
    auto onScreen = [&](int y) { return start_.top + y < screenHeight - 1; };
    for (int y = 40; y < kTreeHeight && onScreen(y); ++y) {
      if (Inside(outline_, kTreeWidth / 2, y)) {
        if (!treePixel_) {
          treePixel_ = xdo::Point{kTreeWidth / 2, y};
        } else if (!lowerTreePixel_ && y >= treePixel_->y + 20) {
          lowerTreePixel_ = xdo::Point{kTreeWidth / 2, y};
        }
      }
      if (!whitePixel_ && !Inside(outline_, 0, y)) whitePixel_ = xdo::Point{0, y};
    }
    ASSERT_TRUE(treePixel_ && lowerTreePixel_ && whitePixel_);
  }

  xdo::Point OnScreen(xdo::Point window) {
    const Rect r = driver_.Info(tree_).windowRect;
    return {r.left + window.x, r.top + window.y};
  }
  // The popup menu of the program, once it is open.
  std::optional<Hwnd> Menu(std::chrono::milliseconds wait = kDeadline) {
    WindowQuery query = WindowQuery::WithClass("#32768", true);
    query.pid = app_->WindowsPid();
    return driver_.FindWindow(query, wait);
  }
  // Opens the menu on the tree and picks the item `downs` steps from the top.
  void ChooseFromMenu(int downs) {
    xdo::RightClickAt(OnScreen(*treePixel_));
    const std::optional<Hwnd> menu = Menu();
    ASSERT_TRUE(menu) << "the menu did not open";
    for (int i = 0; i < downs; ++i) driver_.Post(*menu, "WM_KEYDOWN", 0x28 /*VK_DOWN*/);
    driver_.Post(*menu, "WM_KEYDOWN", 0x0D /*VK_RETURN*/);
    ASSERT_TRUE(driver_.WaitWindowGone(*menu, kDeadline));
  }

  Driver driver_;
  std::unique_ptr<WineApp> app_;
  Hwnd tree_ = 0;
  Rect start_;
  std::vector<Rect> outline_;
  std::optional<xdo::Point> treePixel_, lowerTreePixel_, whitePixel_;
};

TEST_F(OrnamentE2E, StandsInTheCornerByTheFormulaShapedTopMostAndWithoutATaskbarButton) {
  const WindowFacts facts = driver_.Info(tree_);
  // By the formula, then moved up and left just enough to lie inside the work area.
  const Rect workArea = driver_.WorkArea();
  const int right = std::min(driver_.Metric("SM_CXFULLSCREEN") - 2, workArea.right);
  const int bottom = std::min(driver_.Metric("62" /*SM_CYMAXIMIZED*/) - 8, workArea.bottom);
  EXPECT_EQ(facts.windowRect, (Rect{right - kTreeWidth, bottom - kTreeHeight, right, bottom}));
  EXPECT_EQ(facts.clientRect, (Rect{0, 0, kTreeWidth, kTreeHeight}));
  EXPECT_TRUE(facts.popup);
  EXPECT_FALSE(facts.caption);
  EXPECT_TRUE(facts.visible);
  EXPECT_TRUE(facts.topmost);
  EXPECT_EQ(facts.region, "complex");
  EXPECT_EQ(facts.regionRects, outline_) << "the region is the stored outline, rectangle for "
                                            "rectangle";

  const std::optional<Hwnd> applicationWindow =
      driver_.FindWindow(WindowQuery::WithTitle(kApplicationTitle), 0ms);
  ASSERT_TRUE(applicationWindow);
  EXPECT_EQ(facts.owner, *applicationWindow);
  EXPECT_FALSE(facts.ownerVisible);
  EXPECT_TRUE(WaitUntil([&] { return driver_.TaskbarButtons(app_->WindowsPid()).empty(); }));
}

TEST_F(OrnamentE2E, TheMouseReachesTheWindowOnlyOnTheTree) {
  // Out of the screen's corner first, where the system would push the menu back onto the
  // screen instead of opening it at the pointer.
  const xdo::Point from = OnScreen(*treePixel_);
  xdo::Drag(from, {from.x - 400, from.y - 300}, 8);
  ASSERT_TRUE(WaitUntil([&] { return driver_.Info(tree_).windowRect.left == start_.left - 400; }));

  const xdo::Point white = OnScreen(*whitePixel_), tree = OnScreen(*treePixel_);
  EXPECT_NE(driver_.RootWindowAt(white.x, white.y), tree_);
  EXPECT_EQ(driver_.RootWindowAt(tree.x, tree.y), tree_);
  // A right-click beside the tree opens nothing; the one on the tree after it opens the menu
  // at its own point, so the first never reached the program.
  xdo::RightClickAt(white);
  xdo::Key("Escape");  // closes the desktop's own menu, which a window manager may open there
  xdo::RightClickAt(tree);
  const std::optional<Hwnd> menu = Menu();
  ASSERT_TRUE(menu);
  EXPECT_EQ(driver_.Info(*menu).windowRect.left, tree.x);
  EXPECT_EQ(driver_.Info(*menu).windowRect.top, tree.y);
  driver_.Post(*menu, "WM_KEYDOWN", 0x1B /*VK_ESCAPE*/);
  EXPECT_TRUE(driver_.WaitWindowGone(*menu, kDeadline));
}

// Press, move, release as separate X events, each a step a hand would make.
void PressMoveRelease(xdo::Point at, int dx, int dy) {
  Xdotool({"mousemove", std::to_string(at.x), std::to_string(at.y), "mousedown", "1"});
  Xdotool({"mousemove", std::to_string(at.x + dx), std::to_string(at.y + dy)});
  std::this_thread::sleep_for(100ms);  // a hand's pause: the program sees the move as its own
  Xdotool({"mouseup", "1"});
}

TEST_F(OrnamentE2E, FivePixelsMoveNothingSixStartTheDragAndTheReleaseMovesTheWindow) {
  PressMoveRelease(OnScreen(*treePixel_), 5, -5);
  // The next drag shows whether the first moved anything: the window ends exactly 6 pixels
  // from where it started, not 11.  It presses elsewhere on the tree, or the second press would
  // make a double-click of the two.
  PressMoveRelease(OnScreen(*lowerTreePixel_), -6, 0);
  const Rect movedBy6{start_.left - 6, start_.top, start_.right - 6, start_.bottom};
  EXPECT_TRUE(WaitUntil([&] { return driver_.Info(tree_).windowRect == movedBy6; }))
      << driver_.Info(tree_).windowRect;

  const xdo::Point from = OnScreen(*treePixel_);
  xdo::Drag(from, {from.x - 300, from.y - 200}, 12);
  const Rect movedFar{movedBy6.left - 300, movedBy6.top - 200, movedBy6.right - 300,
                      movedBy6.bottom - 200};
  ASSERT_TRUE(WaitUntil([&] { return driver_.Info(tree_).windowRect == movedFar; }))
      << driver_.Info(tree_).windowRect;
  const WindowFacts after = driver_.Info(tree_);
  EXPECT_TRUE(after.topmost);
  EXPECT_EQ(after.regionRects, outline_);
}

// Another program's windows (tests/e2e/apps/raw_window.cpp): its top-most "T", which it moves
// to the top of the band on request, and an ordinary window that it shows on top and active.
struct OtherProgram {
  explicit OtherProgram(Driver& driver)
      : driver(driver),
        app(driver, Win32Bin() / "raw_window.exe"),
        t(app.WaitForWindow(WindowQuery::WithClass("PinewinkE2ERaw", true))),
        ordinary(app.WaitForWindow(WindowQuery::WithClass("PinewinkE2ERawSecond"))) {}
  // The "T" to the top of the top-most band with its bar's middle at the point.
  void RaiseTOver(xdo::Point at) {
    const int left = at.x - 100, top = at.y - 30;
    driver.Post(t, "WM_APP+6", static_cast<std::uint64_t>(left), static_cast<std::uint64_t>(top));
    ASSERT_TRUE(WaitUntil([&] {
      const Rect r = driver.Info(t).windowRect;
      return r.left == left && r.top == top;
    }));
  }
  // The ordinary window (130x70) shown again from hidden, on top and active, its top-left corner
  // here (where a window manager lets it be), and painted on the screen: its purple shows at its
  // own left edge, at the height of `row`, outside the tree.
  void TurnToOrdinaryAt(xdo::Point topLeft, int row) {
    driver.Post(t, "WM_APP+2");
    ASSERT_TRUE(WaitUntil([&] { return !driver.Info(ordinary).visible; }));
    driver.Post(t, "WM_APP+5", static_cast<std::uint64_t>(topLeft.x),
                static_cast<std::uint64_t>(topLeft.y));
    ASSERT_TRUE(WaitUntil([&] { return driver.Info(ordinary).visible; }));
    ASSERT_TRUE(WaitUntil([&] {
      const Rect r = driver.Info(ordinary).windowRect;
      return ShowsOrdinary({r.left + 5, row});
    })) << "the other program's window was not painted";
  }
  // What the screen shows at the point is the ordinary window's inside.
  static bool ShowsOrdinary(xdo::Point at) {
    return TakeScreenshot(ArtifactDir() / "screen.png").At(at.x, at.y) == Pixel{90, 40, 160};
  }
  Driver& driver;
  WineApp app;
  Hwnd t, ordinary;
};

// The move at the release keeps the tree's place among the windows: another program's top-most
// window that came over the outline's place during the drag stays above the tree after it.
TEST_F(OrnamentE2E, TheMoveAtTheEndOfADragLeavesThePlaceInTheZOrder) {
  OtherProgram other(driver_);
  const xdo::Point from = OnScreen(*treePixel_);
  const xdo::Point to{from.x - 300, from.y - 200};
  Xdotool({"mousemove", std::to_string(from.x), std::to_string(from.y), "mousedown", "1"});
  for (int step = 1; step <= 10; ++step) {
    Xdotool({"mousemove", std::to_string(from.x + (to.x - from.x) * step / 10),
             std::to_string(from.y + (to.y - from.y) * step / 10)});
  }
  other.RaiseTOver(to);
  Xdotool({"mouseup", "1"});
  const Rect moved{start_.left - 300, start_.top - 200, start_.right - 300, start_.bottom - 200};
  ASSERT_TRUE(WaitUntil([&] { return driver_.Info(tree_).windowRect == moved; }))
      << driver_.Info(tree_).windowRect;
  EXPECT_EQ(driver_.RootWindowAt(to.x, to.y), other.t) << "the move raised the tree";
  EXPECT_TRUE(driver_.Info(tree_).topmost);
}

// The open menu's items as the program holds them, read from inside it by the menu probe:
// "checked shortcut caption" per item ("-" for a separator), e.g. "0 F5 Play File".
std::vector<std::string> OpenMenuItems() {
  const CommandResult probe = Run({"wine", (Win32Bin() / "ornament_menu_probe.exe").string()});
  if (!probe.Succeeded()) throw std::runtime_error("menu probe failed: " + probe.out + probe.err);
  std::vector<std::string> items;
  std::istringstream lines(probe.out);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    auto field = [&](const std::string& key, char end) {
      const size_t from = line.find(key + "=") + key.size() + 1;
      return line.substr(from, end ? line.find(end, from) - from : std::string::npos);
    };
    if (field("separator", ' ') == "1") {
      items.push_back("-");
      continue;
    }
    // A tab between caption and shortcut is what puts the shortcut in its right-aligned column.
    if (field("tab", ' ') == "1" && field("shortcut", ' ').empty())
      throw std::runtime_error("a tab without a shortcut: " + line);
    std::string shortcut = field("shortcut", ' ');
    items.push_back(field("checked", ' ') + " " + (shortcut.empty() ? "." : shortcut) + " " +
                    field("caption", 0));
  }
  return items;
}

TEST_F(OrnamentE2E, MenuShowsItsCaptionsRightAlignedShortcutsAndCheckMarks) {
  xdo::RightClickAt(OnScreen(*treePixel_));
  std::optional<Hwnd> menu = Menu();
  ASSERT_TRUE(menu);
  EXPECT_EQ(OpenMenuItems(),
            (std::vector<std::string>{"0 F1 About", "-", "0 F5 Play File", "0 F6 MusicBox",
                                      "0 F8 Stop Music", "-", "1 . Animation", "1 . TopMost", "-",
                                      "0 Ctrl+F4 Exit"}));
  // "Animation" switched off shows without its check mark the next time.
  for (int i = 0; i < DownPressesTo(MenuItem::kAnimation); ++i)
    driver_.Post(*menu, "WM_KEYDOWN", 0x28 /*VK_DOWN*/);
  driver_.Post(*menu, "WM_KEYDOWN", 0x0D /*VK_RETURN*/);
  ASSERT_TRUE(driver_.WaitWindowGone(*menu, kDeadline));
  xdo::RightClickAt(OnScreen(*treePixel_));
  menu = Menu();
  ASSERT_TRUE(menu);
  const std::vector<std::string> items = OpenMenuItems();
  ASSERT_EQ(items.size(), 10u);
  EXPECT_EQ(items[6], "0 . Animation");
  EXPECT_EQ(items[7], "1 . TopMost");
  driver_.Post(*menu, "WM_KEYDOWN", 0x1B /*VK_ESCAPE*/);
}

TEST_F(OrnamentE2E, RestingOnTheTreeShowsTheBubbleAndLeavingTakesItAway) {
  auto bubble = [&]() -> std::optional<WindowSummary> {
    for (const WindowSummary& w : driver_.Windows(app_->WindowsPid())) {
      if (w.toolWindow && w.visible) return w;
    }
    return std::nullopt;
  };
  const xdo::Point tree = OnScreen(*treePixel_);
  xdo::MoveTo(tree);
  ASSERT_TRUE(WaitUntil([&] { return bubble().has_value(); })) << "no hint appeared";
  const WindowFacts facts = driver_.Info(bubble()->hwnd);
  EXPECT_TRUE(facts.topmost);
  EXPECT_EQ(facts.region, "complex") << "cut to the bubble's shape";
  EXPECT_LE(facts.windowRect.Width(), driver_.Metric("SM_CXSCREEN") / 4);
  // In the screen's corner it hangs below-left of the pointer, its corner at the pointer.
  EXPECT_EQ(facts.windowRect.right, tree.x);
  EXPECT_EQ(facts.windowRect.top, tree.y);
  EXPECT_TRUE(driver_.TaskbarButtons(app_->WindowsPid()).empty());

  xdo::MoveTo({tree.x - 400, tree.y - 300});  // onto the bare desktop
  EXPECT_TRUE(WaitUntil([&] { return !bubble().has_value(); })) << "the hint stayed";
}

TEST_F(OrnamentE2E, TopMostOffAndOnTogglesTheBand) {
  constexpr int kTopMost = 6;  // About, Play File, MusicBox, Stop Music, Animation, TopMost
  ChooseFromMenu(kTopMost);
  EXPECT_TRUE(WaitUntil([&] { return !driver_.Info(tree_).topmost; }));
  ChooseFromMenu(kTopMost);
  EXPECT_TRUE(WaitUntil([&] { return driver_.Info(tree_).topmost; }));
}

// Out of the band, the tree is covered by another program's window that the user turns to;
// back in it, the tree stays above that window even when the user turns to it again.
TEST_F(OrnamentE2E, TopMostOffLetsAnotherProgramCoverTheTreeAndOnPutsItBackOnTop) {
  if (const char* wm = std::getenv("PINEWINK_WINDOW_MANAGER"); !wm || !*wm)
    GTEST_SKIP() << "no window manager runs on this display: without one, Wine puts a window "
                    "that another program raises above all of this program's windows on the "
                    "screen, top-most or not (its own stacking of the two programs' windows "
                    "shows nowhere), so only a window manager keeps the band";
  constexpr int kTopMost = 6;
  OtherProgram other(driver_);
  // Judged on the screen, as the user sees it: under a window manager the system's own idea of
  // which window is above does not follow the manager's stacking.  The window goes over a tree
  // pixel well below the one the right-click uses, its inside 40 pixels below its top edge, the
  // whole window on the screen (a window manager would move it there, over that pixel too).
  const int screenHeight = driver_.Metric("SM_CYSCREEN");
  std::optional<xdo::Point> covered;
  for (int y = kTreeHeight - 1; y >= treePixel_->y + 45 && !covered; --y) {
    if (Inside(outline_, kTreeWidth / 2, y) && start_.top + y - 40 + 70 < screenHeight)
      covered = xdo::Point{kTreeWidth / 2, y};
  }
  ASSERT_TRUE(covered);
  const xdo::Point lower = OnScreen(*covered);
  const xdo::Point corner{lower.x - 65, lower.y - 40};
  other.TurnToOrdinaryAt(corner, lower.y);
  EXPECT_FALSE(OtherProgram::ShowsOrdinary(lower)) << "covered while in the band";

  ChooseFromMenu(kTopMost);
  other.TurnToOrdinaryAt(corner, lower.y);
  EXPECT_TRUE(WaitUntil([&] { return OtherProgram::ShowsOrdinary(lower); }))
      << "the other program's window did not cover the tree";
  EXPECT_FALSE(driver_.Info(tree_).topmost);

  ChooseFromMenu(kTopMost);
  ASSERT_TRUE(WaitUntil([&] { return driver_.Info(tree_).topmost; }));
  other.TurnToOrdinaryAt(corner, lower.y);
  EXPECT_FALSE(OtherProgram::ShowsOrdinary(lower)) << "covered after TopMost on again";
}

TEST_F(OrnamentE2E, TwoScreenshotsASecondApartDifferOnlyInsideTheSilhouette) {
  // The pointer is parked off the tree from the start, so no hint comes up between the two
  // pictures; wait for the window's paint to reach the screen before comparing.
  const xdo::Point tree = OnScreen(*treePixel_);
  ASSERT_TRUE(WaitUntil([&] {
    const Image shot = TakeScreenshot(ArtifactDir() / "first.png");
    return shot.At(tree.x, tree.y) != Pixel{0, 0, 0};
  }));
  WaitForQuietScreen(driver_, app_->WindowsPid());
  const Image first = TakeScreenshot(ArtifactDir() / "first.png");
  std::this_thread::sleep_for(1s);  // the interval under test: two frames further
  const Image second = TakeScreenshot(ArtifactDir() / "second.png");
  ASSERT_EQ(first.width, second.width);
  int changed = 0, outside = 0;
  for (int y = 0; y < first.height; ++y) {
    for (int x = 0; x < first.width; ++x) {
      if (first.At(x, y) == second.At(x, y)) continue;
      ++changed;
      if (!Inside(outline_, x - start_.left, y - start_.top)) ++outside;
    }
  }
  EXPECT_GT(changed, 0) << "the tree did not twinkle";
  EXPECT_EQ(outside, 0) << "pixels changed outside the tree";
}

TEST_F(OrnamentE2E, ExitFromTheMenuEndsTheProcess) {
  xdo::RightClickAt(OnScreen(*treePixel_));
  const std::optional<Hwnd> menu = Menu();
  ASSERT_TRUE(menu);
  driver_.Post(*menu, "WM_KEYDOWN", 0x26 /*VK_UP: from the top round to the last, "Exit"*/);
  driver_.Post(*menu, "WM_KEYDOWN", 0x0D);
  EXPECT_EQ(app_->WaitForExit(), 0);
}

TEST_F(OrnamentE2E, CloseRequestEndsTheProcess) {
  driver_.Post(tree_, "WM_CLOSE");
  EXPECT_TRUE(driver_.WaitWindowGone(tree_, kDeadline));
  EXPECT_EQ(app_->WaitForExit(), 0);
}

TEST_F(OrnamentE2E, CtrlF4OnTheActiveTreeIsExit) {
  xdo::ClickAt(OnScreen(*treePixel_));
  ASSERT_TRUE(WaitUntil([&] { return driver_.Foreground() == tree_; }));
  xdo::Key("ctrl+F4");
  EXPECT_EQ(app_->WaitForExit(), 0);
}

}  // namespace
}  // namespace e2e
