// The native pinewink under openbox while the desktop's panels come and go: tint2 started after
// the tree (at log-in a desktop starts its panel and its autostart programs side by side), then
// stopped; a tree the user has dragged; and panels at the top or the left, whose work area does
// not begin at the screen's origin.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "harness/desktop.h"
#include "harness/process.h"
#include "harness/tint2_panel.h"
#include "harness/wait.h"
#include "harness/x11_windows.h"
#include "harness/xdo.h"
#include "native_pinewink.h"

namespace linux_e2e {
namespace {

using namespace std::chrono_literals;

constexpr XRect kWholeScreen{0, 0, 1024, 768};


class WorkArea : public ::testing::Test {
 protected:
  void SetUp() override {
    LINUX_E2E_REQUIRE_DISPLAY();
    display_ = std::make_unique<X11Windows>();
    windowManager_ = std::make_unique<WindowManager>();
    // Done starting (the test environment's own manager may have only just named itself): GDK
    // reads once what the manager supports, and without the work area among it reports the
    // whole screen for good.
    ASSERT_TRUE(x().WindowManagerTakesNewWindows());
    e2e::xdo::MoveTo({2, 2});  // the stated start: the pointer far from the tree's corner
  }
  void TearDown() override {
    program_.reset();
    panel_.reset();
    // The next case starts from the bare screen.
    if (display_) {
      EXPECT_TRUE(WorkAreaBecomes(kWholeScreen));
    }
    windowManager_.reset();
  }

  X11Windows& x() { return *display_; }
  void StartProgram() {
    program_ = std::make_unique<NativePinewink>(x(), ArtifactDir());
    tree_ = program_->Tree();
  }
  bool WorkAreaBecomes(const XRect& expected) {
    return e2e::WaitUntil([&] { return x().WorkArea() == expected; });
  }
  bool TreeComesTo(const XRect& expected) {
    return e2e::WaitUntil([&] { return x().ScreenRect(tree_) == expected; });
  }
  XRect Tree() { return x().ScreenRect(tree_); }
  std::string TreeText() { return Text(Tree()); }

  std::unique_ptr<X11Windows> display_;
  std::unique_ptr<WindowManager> windowManager_;
  std::unique_ptr<Tint2Panel> panel_;
  std::unique_ptr<NativePinewink> program_;
  unsigned long tree_ = 0;
};

constexpr XRect kAboveBottomPanel{0, 0, 1024, 768 - kPanelSize};

TEST_F(WorkArea, APanelStartedAfterTheTreeTakesItUpAndStoppedLetsItDownAgain) {
  StartProgram();
  ASSERT_TRUE(TreeComesTo(CornerOf(kWholeScreen))) << "the tree stands at " << TreeText();

  panel_ = std::make_unique<Tint2Panel>("bottom center horizontal");
  ASSERT_TRUE(WorkAreaBecomes(kAboveBottomPanel)) << "tint2 took no room off the work area";
  EXPECT_TRUE(TreeComesTo(CornerOf(kAboveBottomPanel))) << "the tree stands at " << TreeText();
  // Its pot is not under the panel: every pixel inside the outline shows the tree (once the
  // tree has been drawn at its new place).
  EXPECT_TRUE(e2e::WaitUntil([&] {
    return program_->FrameShown(ArtifactDir() / "above-the-panel.png") >= 0;
  })) << "the screen does not show the whole tree above the panel";

  panel_.reset();
  ASSERT_TRUE(WorkAreaBecomes(kWholeScreen));
  EXPECT_TRUE(TreeComesTo(CornerOf(kWholeScreen))) << "the tree stands at " << TreeText();
}

// A tree the user has put somewhere stays there, whatever the panels do.  Whether it stays can
// only be seen over a while: a busy machine could hide a tree that moves late, never make one
// that stays look as if it moved.
TEST_F(WorkArea, ADraggedTreeStaysWhereTheUserPutIt) {
  StartProgram();
  panel_ = std::make_unique<Tint2Panel>("bottom center horizontal");
  ASSERT_TRUE(WorkAreaBecomes(kAboveBottomPanel));
  ASSERT_TRUE(TreeComesTo(CornerOf(kAboveBottomPanel))) << "the tree stands at " << TreeText();

  const e2e::xdo::Point from = program_->TreePixel();
  e2e::xdo::Drag(from, {from.x - 300, from.y - 200}, 12);
  const XRect corner = CornerOf(kAboveBottomPanel);
  const XRect put{corner.left - 300, corner.top - 200, corner.right - 300, corner.bottom - 200};
  ASSERT_TRUE(TreeComesTo(put)) << "the drag left the tree at " << TreeText();

  panel_.reset();
  ASSERT_TRUE(WorkAreaBecomes(kWholeScreen));
  EXPECT_FALSE(e2e::WaitUntil([&] { return Tree() != put; }, 3s))
      << "the panel's going moved the tree to " << TreeText();
  panel_ = std::make_unique<Tint2Panel>("bottom center horizontal");
  ASSERT_TRUE(WorkAreaBecomes(kAboveBottomPanel));
  EXPECT_FALSE(e2e::WaitUntil([&] { return Tree() != put; }, 3s))
      << "the panel's coming moved the tree to " << TreeText();
}

// The screen switched to a smaller resolution for as long as the object lives, as a user's
// change of resolution does (xrandr on the test's X server, whose one output Xvfb calls
// "screen"), and back to its own at the end.  The mode is the test's own: Xvfb offers only its
// start size.
class SmallerScreen {
 public:
  SmallerScreen(int width, int height)
      : mode_("pinewink-" + std::to_string(width) + "x" + std::to_string(height)) {
    // A 60 Hz mode line of that size; Xvfb shows any timing it is given.
    const std::string w = std::to_string(width), h = std::to_string(height);
    XRandr({"--newmode", mode_, "40", w, std::to_string(width + 40), std::to_string(width + 168),
            std::to_string(width + 256), h, std::to_string(height + 1), std::to_string(height + 5),
            std::to_string(height + 28)});
    XRandr({"--addmode", kOutput, mode_});
    XRandr({"--output", kOutput, "--mode", mode_});
  }
  ~SmallerScreen() {
    XRandr({"--output", kOutput, "--mode", "1024x768"});
    XRandr({"--delmode", kOutput, mode_});
    XRandr({"--rmmode", mode_});
  }
  SmallerScreen(const SmallerScreen&) = delete;
  SmallerScreen& operator=(const SmallerScreen&) = delete;

 private:
  static constexpr const char* kOutput = "screen";
  // What became of it is judged by the work area the window manager announces.
  static void XRandr(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "xrandr");
    e2e::Run(arguments);
  }
  const std::string mode_;
};

TEST_F(WorkArea, AChangeOfTheScreensSizeTakesTheTreeAlong) {
  StartProgram();
  ASSERT_TRUE(TreeComesTo(CornerOf(kWholeScreen))) << "the tree stands at " << TreeText();
  {
    SmallerScreen screen(800, 600);
    const XRect small{0, 0, 800, 600};
    ASSERT_TRUE(WorkAreaBecomes(small)) << "the screen did not become 800 x 600";
    EXPECT_TRUE(TreeComesTo(CornerOf(small))) << "the tree stands at " << TreeText();
  }
  ASSERT_TRUE(WorkAreaBecomes(kWholeScreen));
  EXPECT_TRUE(TreeComesTo(CornerOf(kWholeScreen))) << "the tree stands at " << TreeText();
}

struct EdgePanel {
  const char* name;
  const char* position;  // tint2's panel_position
  XRect workArea;
  friend void PrintTo(const EdgePanel& p, std::ostream* os) { *os << p.name; }
};

class WorkAreaOffset : public WorkArea, public ::testing::WithParamInterface<EdgePanel> {};

// A work area that does not begin at the screen's origin: the tree stands in its bottom-right
// corner all the same.
TEST_P(WorkAreaOffset, TheTreeStartsInTheBottomRightCornerOfTheWorkArea) {
  panel_ = std::make_unique<Tint2Panel>(GetParam().position);
  ASSERT_TRUE(WorkAreaBecomes(GetParam().workArea)) << "tint2 took another part of the screen";
  StartProgram();
  EXPECT_TRUE(TreeComesTo(CornerOf(GetParam().workArea))) << "the tree stands at " << TreeText();
}

INSTANTIATE_TEST_SUITE_P(
    Panels, WorkAreaOffset,
    ::testing::Values(EdgePanel{"Top", "top center horizontal", {0, kPanelSize, 1024, 768}},
                      EdgePanel{"Left", "center left vertical", {kPanelSize, 0, 1024, 768}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace linux_e2e
