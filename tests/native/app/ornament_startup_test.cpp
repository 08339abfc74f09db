// Start-up of the ornament on the sim backend: the order of the platform calls, the corner
// position from the screen's metrics, and the state the user finds.
#include <algorithm>

#include "ProgramFixture.h"
#include "art/Art.h"
#include "forms/Menus.h"
#include "forms/Timer.h"
#include "widgets/fcImageForm.h"

namespace {

using forms::Rect;

// The platform calls a user could see, in order: windows made, outline, band, place, showing.
std::vector<std::string> VisibleSteps(const std::vector<std::string>& log) {
  std::vector<std::string> steps;
  for (const std::string& line : log) {
    for (const char* kind : {"Create ", "Region ", "TopMost ", "Show", "Hide "}) {
      // Of the About window only its creation: its own settings are its own affair.
      if (line.starts_with(kind) && (!line.ends_with("#3") || line == "Create #3") &&
          line.find("#3 ") == std::string::npos)
        steps.push_back(line);
    }
  }
  return steps;
}

class OrnamentStartup : public ProgramFixture {};

TEST_F(OrnamentStartup, WindowsAreMadeShapedPlacedAndShownInOrderAndTheButtonHidden) {
  Start();
  // #1 the application window, #2 the ornament, #3 the About window.
  EXPECT_EQ(VisibleSteps(sim.log),
            (std::vector<std::string>{"Create #1", "Create #2", "Region #2", "TopMost #2 1",
                                      "Show #2", "ShowNoActivate #1", "Create #3", "Hide #1"}));
  // The last move before the window was shown put it in the corner at its final size.
  auto show = std::find(sim.log.begin(), sim.log.end(), "Show #2");
  auto lastBounds = std::find_if(std::make_reverse_iterator(show), sim.log.rend(),
                                 [](const std::string& l) { return l.starts_with("Bounds #2"); });
  ASSERT_NE(lastBounds, sim.log.rend());
  EXPECT_EQ(*lastBounds, "Bounds #2 945,588 77x150");

  EXPECT_FALSE(sim.TaskbarButtonShown());
  EXPECT_FALSE(app->ShowMainForm()) << "the loop must not show the ornament a second time";
  EXPECT_EQ(app->MainForm(), Form1);
  EXPECT_EQ(app->Title(), L"pinewink");
  EXPECT_TRUE(sim.errorBoxes.empty());
}

TEST_F(OrnamentStartup, WindowSettingsAreThoseOfTheLayout) {
  Start();
  forms::sim::SimWindowPeer& w = Ornament();
  EXPECT_EQ(w.params.kind, forms::WindowKind::Ornament);
  EXPECT_TRUE(w.params.doubleClicks);
  EXPECT_EQ(w.params.owner, &app->Window());
  EXPECT_EQ(w.params.iconResource, L"MAINICON");
  EXPECT_FALSE(w.params.paintsBackground) << "the picture covers the window, drawn opaque";
  EXPECT_TRUE(w.visible);
  EXPECT_TRUE(w.topMost);
  EXPECT_EQ(sim.ActiveWindow(), &w) << "shown and activated";
  EXPECT_EQ(w.region, std::vector<uint8_t>(art::Find("TREE_OUTLINE").begin(),
                                           art::Find("TREE_OUTLINE").end()));
  EXPECT_TRUE(Form1->Timer1->Enabled());
  EXPECT_TRUE(Form1->Animation1->Checked());
  EXPECT_TRUE(Form1->TopMost1->Checked());
  EXPECT_EQ(FramePos, 0);
}

struct Screen {
  int cxFullScreen, cyMaximized;
  Rect workArea;
  Rect expected;
};

class OrnamentPosition : public ProgramFixture, public ::testing::WithParamInterface<Screen> {};

// Right edge two left of the full-screen width, bottom eight above the maximised height; then,
// where that corner is not wholly on the desktop, moved up and left just enough.
TEST_P(OrnamentPosition, StandsByTheFormulaMovedUpAndLeftIntoTheWorkArea) {
  sim.SetMetric(forms::Metric::CxFullScreen, GetParam().cxFullScreen);
  sim.SetMetric(forms::Metric::CyMaximized, GetParam().cyMaximized);
  sim.SetWorkArea(GetParam().workArea);
  Start();
  EXPECT_EQ(Ornament().bounds, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, OrnamentPosition,
    ::testing::Values(
        // Windows with its taskbar at the bottom: the formula's corner is on the desktop.
        Screen{1024, 746, {0, 0, 1024, 738}, {945, 588, 1022, 738}},
        Screen{800, 578, {0, 0, 800, 570}, {721, 420, 798, 570}},
        Screen{1920, 1058, {0, 0, 1920, 1050}, {1841, 900, 1918, 1050}},
        // Wine without a taskbar: the maximised height exceeds the 768 pixels of the screen.
        Screen{1024, 806, {0, 0, 1024, 768}, {945, 618, 1022, 768}},
        // A bar down the right side and one along the bottom: moved both ways.
        Screen{1024, 806, {0, 0, 990, 740}, {913, 590, 990, 740}},
        // A screen smaller than the tree: the formula holds, as nothing sticks out below.
        Screen{60, 100, {0, 0, 60, 100}, {-19, -58, 58, 92}}));

// Within a run only the system's word of a change moves the tree (ornament_work_area_test).
TEST_F(OrnamentStartup, PositionIsComputedAnewAtEveryStartNotFromUnannouncedMetrics) {
  Start();
  sim.SetMetric(forms::Metric::CxFullScreen, 800);  // the screen changes while it runs, unheard
  sim.Advance(5000);
  EXPECT_EQ(Ornament().bounds.left, 945);
  Ornament().MoveNoActivate({10, 10});  // dragged elsewhere
  Exit();

  Start();
  EXPECT_EQ(Ornament().bounds, (Rect{721, 588, 798, 738}));
}

// A frame the program does not hold: the box names it, FormCreate stops there, and the window
// is shown all the same with its outline but the layout's size and place.
TEST_F(OrnamentStartup, MissingFrameIsReportedAndTheWindowStillShows) {
  auto real = sim.resources;
  sim.resources = [real](const std::wstring& name) -> std::optional<std::vector<uint8_t>> {
    if (name == L"bitmap_3") return std::nullopt;
    return real(name);
  };
  Start();
  ASSERT_EQ(sim.errorBoxes.size(), 1u);
  EXPECT_EQ(sim.errorBoxes[0].text, L"Resource bitmap_3 not found.");
  EXPECT_EQ(sim.errorBoxes[0].caption, L"pinewink");
  EXPECT_TRUE(Ornament().visible);
  EXPECT_EQ(Ornament().regionApplications, 1);
  EXPECT_EQ(Ornament().bounds.left, 192) << "the steps after the failed one did not run";
  EXPECT_FALSE(Form1->Player) << "nor did the player's set-up";
  EXPECT_FALSE(sim.TaskbarButtonShown());
  // Closing it finds no player to release and ends the program all the same.
  Ornament().CloseRequest();
  EXPECT_TRUE(app->Terminated());
}

}  // namespace
