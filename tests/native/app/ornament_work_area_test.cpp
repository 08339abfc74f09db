// The ornament while the desktop changes under it on the sim backend: a panel that starts, moves
// or goes away, a screen that changes its size, a monitor that comes or goes.  Until the user has
// dragged the tree it keeps to the corner of the work area; once dragged, it stays where it was
// put, unless no monitor shows it any more: then it is back in the corner as if just started.
#include <ostream>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "widgets/fcImageForm.h"

namespace {

using forms::Point;
using forms::Rect;
using forms::TMouseButton;

// The desktop as the system reports it after a change, and where the tree then stands.
struct Desktop {
  const char* what;
  int cxFullScreen, cyMaximized;
  Rect workArea;
  Rect tree;
};

class OrnamentWorkArea : public ProgramFixture {
 protected:
  OrnamentWorkArea() { Start(); }
  void Become(const Desktop& d) {
    sim.SetMetric(forms::Metric::CxFullScreen, d.cxFullScreen);
    sim.SetMetric(forms::Metric::CyMaximized, d.cyMaximized);
    sim.SetWorkArea(d.workArea);
    sim.AnnounceWorkAreaChange();
  }
  static constexpr Rect kStartCorner{945, 588, 1022, 738};  // 1024 x 768, a 30 px bottom panel
  static constexpr Desktop kTallerPanel{"", 1024, 716, {0, 0, 1024, 708}, {945, 558, 1022, 708}};
  static constexpr Desktop kLargerScreen{"", 1280, 1002, {0, 0, 1280, 994}, {1201, 844, 1278, 994}};
};

// One change after another, as a desktop goes through them in one session.
TEST_F(OrnamentWorkArea, UndraggedTreeFollowsTheCornerAtEveryChange) {
  const Desktop changes[] = {
      {"the panel goes away", 1024, 776, {0, 0, 1024, 768}, {945, 618, 1022, 768}},
      {"a 30 px panel starts at the bottom", 1024, 746, {0, 0, 1024, 738}, kStartCorner},
      {"the panel grows to 60 px", 1024, 716, {0, 0, 1024, 708}, {945, 558, 1022, 708}},
      {"the panel moves to the top", 1024, 776, {0, 30, 1024, 768}, {945, 618, 1022, 768}},
      {"the panel moves to the right edge", 994, 776, {0, 0, 994, 768}, {915, 618, 992, 768}},
      {"the screen grows to 1280 x 1024", 1280, 1002, {0, 0, 1280, 994}, {1201, 844, 1278, 994}},
      {"the screen shrinks to 800 x 600", 800, 578, {0, 0, 800, 570}, {721, 420, 798, 570}},
      {"metrics beyond the screen (Wine)", 800, 638, {0, 0, 800, 600}, {721, 450, 798, 600}},
  };
  ASSERT_EQ(Ornament().bounds, kStartCorner);
  sim.Activate(nullptr);  // the user works in another program
  for (const Desktop& d : changes) {
    SCOPED_TRACE(d.what);
    Become(d);
    EXPECT_EQ(Ornament().bounds, d.tree);
    EXPECT_TRUE(Ornament().visible);
    EXPECT_TRUE(Ornament().topMost);
    EXPECT_EQ(sim.ActiveWindow(), nullptr) << "following the corner activates nothing";
  }
  EXPECT_TRUE(sim.errorBoxes.empty());
}

// Only the system's word moves the tree: metrics read between two words are not acted on.
TEST_F(OrnamentWorkArea, NothingMovesUntilTheChangeIsAnnounced) {
  sim.SetMetric(forms::Metric::CyMaximized, 716);
  sim.SetWorkArea({0, 0, 1024, 708});
  sim.Advance(5000);
  EXPECT_EQ(Ornament().bounds, kStartCorner);
  sim.AnnounceWorkAreaChange();
  EXPECT_EQ(Ornament().bounds, kTallerPanel.tree);
}

struct DragBefore {
  const char* name;
  bool windowsDrag;          // the window follows the pointer instead of an outline
  std::vector<Point> moves;  // relative to the press
  bool released;             // false: the capture is lost on the way
  bool movesTheTree;         // whether the tree then stands where the user put it
  friend void PrintTo(const DragBefore& c, std::ostream* os) { *os << c.name; }
};

class OrnamentWorkAreaAfterDrag : public OrnamentWorkArea,
                                  public ::testing::WithParamInterface<DragBefore> {};

TEST_P(OrnamentWorkAreaAfterDrag, ADraggedTreeStaysWhereTheUserPutIt) {
  const DragBefore& c = GetParam();
  Form1->fcImageForm1->SetUseWindowsDrag(c.windowsDrag);
  const Point press = Ornament().ScreenPoint(TreePoint());
  std::vector<Point> path;
  for (Point m : c.moves) path.push_back({press.x + m.x, press.y + m.y});
  sim.ScriptDrag(path, c.released);
  Ornament().MouseDown(TMouseButton::mbLeft, TreePoint());
  const Rect afterDrag = Ornament().bounds;
  ASSERT_EQ(afterDrag != kStartCorner, c.movesTheTree);

  Become(kTallerPanel);
  Become(kLargerScreen);
  EXPECT_EQ(Ornament().bounds, c.movesTheTree ? afterDrag : kLargerScreen.tree);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, OrnamentWorkAreaAfterDrag,
    ::testing::Values(DragBefore{"OutlineReleased", false, {{-300, -200}}, true, true},
                      DragBefore{"WindowFollowedThePointer", true, {{-300, -200}}, true, true},
                      DragBefore{
                          "WindowFollowedThenCaptureLost", true, {{-300, -200}}, false, true},
                      // The tree never left the corner: it still keeps to it.
                      DragBefore{"WithinTheTolerance", false, {{4, -5}}, true, false},
                      DragBefore{"OutlineCaptureLost", false, {{-300, -200}}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A drag belongs to one run: the next start keeps to the corner again.  After the program has
// ended, the system's word reaches no form that is gone.
TEST_F(OrnamentWorkArea, TheNextRunKeepsToTheCornerAgainAndAnEndedRunHearsNothing) {
  sim.ScriptDrag({{100, 100}});
  Ornament().MouseDown(TMouseButton::mbLeft, TreePoint());
  ASSERT_NE(Ornament().bounds, kStartCorner);
  Exit();
  EXPECT_FALSE(sim.HearsWorkAreaChanges());
  sim.AnnounceWorkAreaChange();

  Start();
  Become(kTallerPanel);
  EXPECT_EQ(Ornament().bounds, kTallerPanel.tree);
}

// A second monitor right of the primary (1024 x 768), the tree dragged onto it, and then the
// display changes as a user's does.
struct MonitorChange {
  const char* name;
  std::vector<Rect> monitors;  // after the change
  bool backInTheCorner;        // else it stays where it was put
  friend void PrintTo(const MonitorChange& c, std::ostream* os) { *os << c.name; }
};

class OrnamentMonitors : public OrnamentWorkArea,
                         public ::testing::WithParamInterface<MonitorChange> {};

TEST_P(OrnamentMonitors, ATreeNoMonitorShowsGoesBackToTheCornerOneStillShownStays) {
  const MonitorChange& c = GetParam();
  const Rect primary{0, 0, 1024, 768}, second{1024, 0, 1824, 600};
  sim.SetMonitors({primary, second});
  const Point press = Ornament().ScreenPoint(TreePoint());
  sim.ScriptDrag({{press.x + 300, press.y - 300}});  // onto the second monitor
  Ornament().MouseDown(TMouseButton::mbLeft, TreePoint());
  const Rect onSecond = Ornament().bounds;
  ASSERT_GE(onSecond.left, second.left);

  sim.SetMonitors(c.monitors);
  sim.AnnounceWorkAreaChange();
  EXPECT_EQ(Ornament().bounds, c.backInTheCorner ? kStartCorner : onSecond);
  EXPECT_TRUE(Ornament().visible);
  // Back in the corner, it keeps to it again as a tree never dragged does.
  if (c.backInTheCorner) {
    Become(kTallerPanel);
    EXPECT_EQ(Ornament().bounds, kTallerPanel.tree);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, OrnamentMonitors,
    ::testing::Values(
        MonitorChange{"TheSecondGoes", {{0, 0, 1024, 768}}, true},
        MonitorChange{"AThirdIsAdded", {{0, 0, 1024, 768}, {1024, 0, 1824, 600}, {-800, 0, 0, 600}},
                      false},
        MonitorChange{"ThePrimaryGoesAndTheSecondStays", {{1024, 0, 1824, 600}}, false},
        MonitorChange{"TheSecondShrinksAwayFromTheTree", {{0, 0, 1024, 768}, {1024, 0, 1224, 200}},
                      true},
        // The tree stands at 1245..1322: a sliver of 7 of its 77 columns left on the screen is
        // not in view (a window manager pulls a window left behind back that far), 39 are.
        MonitorChange{"TheSecondKeepsASliverOfTheTree", {{0, 0, 1024, 768}, {1024, 0, 1252, 600}},
                      true},
        MonitorChange{"TheSecondKeepsMostOfTheTree", {{0, 0, 1024, 768}, {1024, 0, 1284, 600}},
                      false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
