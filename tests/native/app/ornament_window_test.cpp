// What the user does to the ornament on the sim backend: the popup menu, the outline drag,
// clicks beside the tree, "TopMost", "Exit" and the close request.
#include "ProgramFixture.h"
#include "forms/Menus.h"
#include "widgets/AHMTopMost.h"
#include "widgets/fcImageForm.h"

namespace {

using forms::Point;
using forms::Rect;
using forms::TMouseButton;

class Ornament_ : public ProgramFixture {
 protected:
  Ornament_() { Start(); }
  // A pixel of the window's rectangle outside the tree: the picture's top row is all white.
  static constexpr Point kWhitePixel{0, 0};
};

TEST_F(Ornament_, MenuOpensAtThePointerWithItsItemsShortcutsAndCheckMarks) {
  sim.ScriptMenuChoice(std::nullopt);
  const Point at = TreePoint();
  Ornament().Click(TMouseButton::mbRight, at);
  ASSERT_EQ(sim.menus.size(), 1u);
  EXPECT_EQ(sim.menus[0].at, Ornament().ScreenPoint(at));
  struct Expected {
    const wchar_t* caption;
    const wchar_t* shortcut;
    bool checked;
  };
  const Expected expected[] = {{L"About", L"F1", false},      {nullptr, L"", false},
                               {L"Play File", L"F5", false},  {L"MusicBox", L"F6", false},
                               {L"Stop Music", L"F8", false}, {nullptr, L"", false},
                               {L"Animation", L"", true},     {L"TopMost", L"", true},
                               {nullptr, L"", false},         {L"Exit", L"Ctrl+F4", false}};
  const std::vector<forms::MenuEntry>& entries = sim.menus[0].entries;
  ASSERT_EQ(entries.size(), std::size(expected));
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entries[i].separator, expected[i].caption == nullptr);
    if (expected[i].caption) {
      EXPECT_EQ(entries[i].caption, expected[i].caption);
    }
    EXPECT_EQ(entries[i].shortcut, expected[i].shortcut);
    EXPECT_EQ(entries[i].checked, expected[i].checked);
  }
}

TEST_F(Ornament_, PressesAndClicksBesideTheTreeReachNothing) {
  Ornament().Click(TMouseButton::mbRight, kWhitePixel);  // no menu: none is scripted either
  Ornament().DoubleClick(kWhitePixel);                   // no open dialog
  sim.ScriptDrag({{500, 500}});
  Ornament().MouseDown(TMouseButton::mbLeft, kWhitePixel);
  EXPECT_TRUE(sim.menus.empty());
  EXPECT_TRUE(sim.openDialogs.empty());
  EXPECT_TRUE(sim.focusRects.empty());
  EXPECT_TRUE(sim.errorBoxes.empty());
  EXPECT_FALSE(Form1->fcImageForm1->HitTest(kWhitePixel));
}

struct DragCase {
  const char* name;
  std::vector<Point> moves;  // relative to the press, screen pixels
  bool released;
  std::optional<Point> movedBy;   // where the window ends, relative to where it was
  std::vector<Point> outlinesAt;  // top-left corners of the outlines drawn, relative
};

class OutlineDrag : public Ornament_, public ::testing::WithParamInterface<DragCase> {};

TEST_P(OutlineDrag, OutlineFollowsBeyondTheToleranceAndTheReleaseMovesTheWindow) {
  const DragCase& c = GetParam();
  const Rect start = Ornament().bounds;
  const Point press = Ornament().ScreenPoint(TreePoint());
  std::vector<Point> path;
  for (Point m : c.moves) path.push_back({press.x + m.x, press.y + m.y});
  sim.ScriptDrag(path, c.released);
  sim.Activate(nullptr);  // another program is active
  const size_t logBefore = sim.log.size();

  Ornament().MouseDown(TMouseButton::mbLeft, TreePoint());

  // Every outline drawn is erased again (XOR): each one appears twice.
  std::vector<Point> drawn;
  for (size_t i = 0; i < sim.focusRects.size(); i += 2) {
    drawn.push_back({sim.focusRects[i].left - start.left, sim.focusRects[i].top - start.top});
    ASSERT_LT(i + 1, sim.focusRects.size());
    EXPECT_EQ(sim.focusRects[i], sim.focusRects[i + 1]);
    EXPECT_EQ(sim.focusRects[i].Width(), 77);
    EXPECT_EQ(sim.focusRects[i].Height(), 150);
  }
  EXPECT_EQ(drawn, c.outlinesAt);
  const Rect expected =
      c.movedBy ? Rect::FromSize(start.left + c.movedBy->x, start.top + c.movedBy->y, 77, 150)
                : start;
  EXPECT_EQ(Ornament().bounds, expected);
  EXPECT_EQ(sim.ActiveWindow(), nullptr) << "the move does not activate the tree";
  EXPECT_TRUE(Ornament().topMost);
  for (size_t i = logBefore; i < sim.log.size(); ++i) {
    EXPECT_FALSE(sim.log[i].starts_with("TopMost") || sim.log[i].starts_with("Bounds"))
        << sim.log[i];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, OutlineDrag,
    ::testing::Values(
        DragCase{"WithinFivePixelsBothWays", {{5, 5}, {-5, 5}, {5, -5}, {-5, -5}}, true, {}, {}},
        DragCase{"SixPixelsRight", {{6, 0}}, true, Point{6, 0}, {{6, 0}}},
        DragCase{"SixPixelsUp", {{0, -6}}, true, Point{0, -6}, {{0, -6}}},
        DragCase{"FollowsThePointer",
                 {{10, 0}, {30, -40}, {-200, -300}},
                 true,
                 Point{-200, -300},
                 {{10, 0}, {30, -40}, {-200, -300}}},
        DragCase{"BackWithinToleranceKeepsTheLastOutline",
                 {{40, 20}, {2, 1}},
                 true,
                 Point{40, 20},
                 {{40, 20}}},
        DragCase{"LostCaptureErasesAndMovesNothing", {{40, 20}}, false, {}, {{40, 20}}}),
    [](const auto& info) { return std::string(info.param.name); });

// With the system's drag option the window itself follows the pointer and no outline is drawn.
TEST_F(Ornament_, WindowsDragMovesTheWindowAtEachStepBeyondTheTolerance) {
  Form1->fcImageForm1->SetUseWindowsDrag(true);
  const Rect start = Ornament().bounds;
  const Point press = Ornament().ScreenPoint(TreePoint());
  sim.ScriptDrag({{press.x + 3, press.y}, {press.x + 10, press.y}, {press.x + 10, press.y + 20}});
  Ornament().MouseDown(TMouseButton::mbLeft, TreePoint());
  EXPECT_TRUE(sim.focusRects.empty());
  EXPECT_EQ(std::count_if(sim.log.begin(), sim.log.end(),
                          [](const std::string& l) { return l.starts_with("Move #2"); }),
            2);
  EXPECT_EQ(Ornament().bounds, Rect::FromSize(start.left + 10, start.top + 20, 77, 150));
}

TEST_F(Ornament_, DoubleClickOnTheTreeMovesNothing) {
  sim.ScriptOpenDialog(std::nullopt);
  const Rect before = Ornament().bounds;
  Ornament().DoubleClick(TreePoint());
  EXPECT_EQ(sim.openDialogs.size(), 1u);
  EXPECT_EQ(Ornament().bounds, before);
  EXPECT_TRUE(sim.focusRects.empty());
}

TEST_F(Ornament_, TopMostFollowsTheCheckMark) {
  ChooseMenu(L"TopMost");
  EXPECT_FALSE(Form1->TopMost1->Checked());
  EXPECT_FALSE(Ornament().topMost);
  EXPECT_EQ(sim.log.back(), "TopMost #2 0");
  ChooseMenu(L"TopMost");
  EXPECT_TRUE(Form1->TopMost1->Checked());
  EXPECT_TRUE(Ornament().topMost);
  EXPECT_EQ(sim.log.back(), "TopMost #2 1");
}

// The About window puts the tree back into the band without touching the check mark; the next
// "TopMost" then goes by the mark, and every assignment reaches the window, also of the same
// value.
TEST_F(Ornament_, TopMostGoesByTheMarkNotByTheWindow) {
  ChooseMenu(L"TopMost");
  Form1->AHMTopMost1->SetActive(true);
  Form1->AHMTopMost1->SetActive(true);
  EXPECT_EQ(std::count(sim.log.begin(), sim.log.end(), "TopMost #2 1"), 3);
  ChooseMenu(L"TopMost");  // unchecked: it checks and stays in the band
  EXPECT_TRUE(Form1->TopMost1->Checked());
  EXPECT_TRUE(Ornament().topMost);
  EXPECT_EQ(sim.log.back(), "TopMost #2 1");
}

TEST_F(Ornament_, LeavesTheBandWhileItsWindowStillExistsWhenTheProgramEnds) {
  Exit();
  auto out = std::find(sim.log.begin(), sim.log.end(), "TopMost #2 0");
  auto gone = std::find(sim.log.begin(), sim.log.end(), "Destroy #2");
  ASSERT_NE(out, sim.log.end());
  EXPECT_LT(out, gone);
}

TEST_F(Ornament_, ExitEndsTheLoopWithoutTheCloseHandler) {
  ChooseMenu(L"Exit");
  EXPECT_TRUE(sim.quitPosted);
  EXPECT_TRUE(app->Terminated());
  EXPECT_TRUE(Form1->Player) << "FormClose did not run; the player goes with the window";
}

TEST_F(Ornament_, CloseRequestReleasesThePlayerAndEndsTheLoop) {
  Ornament().CloseRequest();
  EXPECT_TRUE(sim.quitPosted);
  EXPECT_FALSE(Form1->Player);
  EXPECT_TRUE(Ornament().visible) << "the close action is unchanged: the window goes at the end";
}

// The shortcut shown beside an item acts while the tree is the active window.
TEST_F(Ornament_, ShortcutKeysActOnTheirItems) {
  Ornament().KeyDown(0x73);  // F4 alone is nobody's shortcut
  EXPECT_FALSE(sim.quitPosted);
  Ornament().KeyDown(0x73, {.Ctrl = true});
  EXPECT_TRUE(sim.quitPosted);
}

}  // namespace
