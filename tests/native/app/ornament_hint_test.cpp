// The greeting hint on the tree in virtual time: when the bubble comes and goes, what it shows,
// and where it is placed.
#include "ProgramFixture.h"
#include "forms/sim/SimCanvas.h"
#include "widgets/HintGeometry.h"
#include "widgets/LMDShapeHint.h"
#include "widgets/fcImageForm.h"

namespace {

using forms::Point;
using forms::Rect;
using forms::TMouseButton;
using widgets::THintPosition;

// The constructor starts the program, so each test begins with the tree already up and only has to
// move the pointer and advance the virtual clock. No test keeps a window of its own: the bubble is
// looked up among the simulated windows when it is needed.
class Hint : public ProgramFixture {
 protected:
  Hint() { Start(); }
  // Gives the first window of the hint kind, or null when there is none, so a test must assert
  // Shown() before it dereferences the result.
  forms::sim::SimWindowPeer* Bubble() const {
    for (forms::sim::SimWindowPeer* w : sim.Windows()) {
      if (w->params.kind == forms::WindowKind::Hint) return w;
    }
    return nullptr;
  }
  // A bubble that was never made and one that exists but is hidden count the same, so the tests do
  // not depend on how the bubble is taken away.
  bool Shown() const { return Bubble() && Bubble()->visible; }
  void RestOnTree() { Ornament().MouseMove(TreePoint()); }
};

TEST_F(Hint, ShownAfter500msOfRestAndTakenAwayAfter2500ms) {
  EXPECT_EQ(app->Hints(), Form1->LMDShapeHint1);
  RestOnTree();
  // The waits come in pairs that pin each edge to the millisecond: 499 + 1 for the appearance at
  // 500, then 2499 + 1 for the disappearance at 3000.
  sim.Advance(499);
  EXPECT_FALSE(Shown());
  sim.Advance(1);
  ASSERT_TRUE(Shown());
  EXPECT_FALSE(Bubble()->IsActive()) << "the bubble never takes the activation";
  sim.Advance(2499);
  EXPECT_TRUE(Shown());
  sim.Advance(1);
  EXPECT_FALSE(Shown());
  sim.Advance(10000);
  EXPECT_FALSE(Shown()) << "it does not come back while the pointer stays on the tree";
}

TEST_F(Hint, EveryMovementStartsTheRestAgain) {
  const Point p = TreePoint();
  Ornament().MouseMove(p);
  sim.Advance(400);
  // One pixel is enough to restart the wait. At 800 ms only 400 have passed since this move, so
  // nothing shows; at 900 ms the full 500 have. Counted from the first move, the bubble would
  // already be up at the check in between.
  Ornament().MouseMove({p.x, p.y + 1});
  sim.Advance(400);
  EXPECT_FALSE(Shown());
  sim.Advance(100);
  EXPECT_TRUE(Shown());
}

struct CancelCase {
  const char* name;
  std::function<void(forms::sim::SimWindowPeer&, Point tree)> act;
};

// Hint already brings the test base class, so the parameter comes in through WithParamInterface;
// TestWithParam would add that base a second time.
class HintCancel : public Hint, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(HintCancel, TakesTheBubbleAwayAtOnce) {
  RestOnTree();
  sim.Advance(500);
  ASSERT_TRUE(Shown());
  // Empty answers are scripted for every case before the action runs, so a case that opens a menu
  // or a file dialog finds its reply waiting.
  sim.ScriptMenuChoice(std::nullopt);
  sim.ScriptOpenDialog(std::nullopt);
  GetParam().act(Ornament(), TreePoint());
  EXPECT_FALSE(Shown());
}

INSTANTIATE_TEST_SUITE_P(
    Actions, HintCancel,
    ::testing::Values(
        CancelCase{"KeyPress", [](auto& w, Point) { w.KeyDown('A'); }},
        CancelCase{"LeftButton", [](auto& w, Point p) { w.MouseDown(TMouseButton::mbLeft, p); }},
        CancelCase{"RightButton", [](auto& w, Point p) { w.Click(TMouseButton::mbRight, p); }},
        CancelCase{"DoubleClick", [](auto& w, Point p) { w.DoubleClick(p); }},
        CancelCase{"PointerLeavesTheWindow", [](auto& w, Point) { w.MouseLeave(); }},
        CancelCase{"PointerOnAWhitePixel",
                   [](auto& w, Point) {
                     // No MouseLeave is sent here, unlike in the case before: the pointer is still
                     // inside the window's rectangle, and the pixel under it has to decide.
                     w.MouseMove({0, 0});
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Hint, BubbleIsASpeechBubbleWithTheGreetingInTooltipColours) {
  RestOnTree();
  sim.Advance(500);
  ASSERT_TRUE(Shown());
  forms::sim::SimWindowPeer& bubble = *Bubble();
  EXPECT_EQ(bubble.params.background, forms::clInfoBk);
  EXPECT_FALSE(bubble.region.empty()) << "cut to the bubble's shape";
  const std::vector<std::string> painted = bubble.PaintLog();
  // The paint log writes colours as decimal numbers, so the expected ones are converted the same
  // way.
  const std::string fill = std::to_string(forms::clInfoBk);
  const std::string black = std::to_string(forms::clBlack);
  ASSERT_EQ(painted.size(), 4u);
  EXPECT_TRUE(painted[0].starts_with("RoundRect ")) << painted[0];
  EXPECT_TRUE(painted[0].ends_with(fill + " " + black)) << painted[0];
  EXPECT_EQ(painted[1], "Polygon 3 " + fill + " " + black);
  EXPECT_TRUE(
      painted[3].ends_with(std::to_string(forms::clInfoText) + " Happy Christmas and NewYear!"))
      << painted[3];
  // At the tree in the screen's bottom-right corner, above-right would leave the screen: the
  // bubble hangs below-left of the pointer.
  const Point pointer = Ornament().ScreenPoint(TreePoint());
  // Below-left means that the bubble's top-right corner sits on the pointer.
  EXPECT_EQ(bubble.bounds.right, pointer.x);
  EXPECT_EQ(bubble.bounds.top, pointer.y);
}

TEST_F(Hint, ALongHintIsBrokenIntoLinesAtMostAQuarterOfTheScreenWide) {
  Form1->fcImageForm1->SetHint(
      L"A hint long enough to need more than one line in a bubble that may take at most a "
      L"quarter of the screen's width");
  Ornament().MoveNoActivate({100, 300});  // room above-right
  RestOnTree();
  sim.Advance(500);
  ASSERT_TRUE(Shown());
  EXPECT_LE(Bubble()->bounds.Width(), 1024 / 4);
  const std::vector<std::string> painted = Bubble()->PaintLog();
  // The text is the last thing painted, and its line breaks stay in the log entry as they are.
  EXPECT_NE(painted.back().find("\r\n"), std::string::npos) << painted.back();
  const Point pointer = Ornament().ScreenPoint(TreePoint());
  EXPECT_EQ(Bubble()->bounds.left, pointer.x) << "above-right where there is room";
  EXPECT_EQ(Bubble()->bounds.bottom, pointer.y);
}

struct PlacementCase {
  const char* name;
  Point pointer;
  THintPosition expected;
  Rect bounds;
};

class HintPlacement : public ::testing::TestWithParam<PlacementCase> {};

// A 100 x 40 bubble on a 1024 x 768 screen, above-right preferred.
TEST_P(HintPlacement, AboveRightThenBelowLeftBelowRightAboveLeft) {
  const widgets::HintPlacement placed = widgets::PlaceHint(
      GetParam().pointer, {100, 40}, Rect{0, 0, 1024, 768}, THintPosition::hpAboveRight);
  EXPECT_EQ(placed.position, GetParam().expected);
  EXPECT_EQ(placed.bounds, GetParam().bounds);
}

// In NearTheRightEdge, 950 + 100 = 1050 passes 1024, so the bubble goes below-left, to 850..950.
// In TopLeftCorner, above gives 20 - 40 = -20 and left gives 30 - 100 = -70, which leaves
// below-right. ExactlyFitsAtTheTopRight ends at 1024 and starts at 0: touching the screen's edge
// still counts as fitting.
INSTANTIATE_TEST_SUITE_P(
    Pointers, HintPlacement,
    ::testing::Values(
        PlacementCase{"Middle", {500, 400}, THintPosition::hpAboveRight, {500, 360, 600, 400}},
        PlacementCase{
            "ExactlyFitsAtTheTopRight", {924, 40}, THintPosition::hpAboveRight, {924, 0, 1024, 40}},
        PlacementCase{
            "NearTheRightEdge", {950, 400}, THintPosition::hpBelowLeft, {850, 400, 950, 440}},
        PlacementCase{"NearTheTop", {500, 20}, THintPosition::hpBelowLeft, {400, 20, 500, 60}},
        PlacementCase{"TopLeftCorner", {30, 20}, THintPosition::hpBelowRight, {30, 20, 130, 60}},
        PlacementCase{
            "BottomRightCorner", {1000, 750}, THintPosition::hpAboveLeft, {900, 710, 1000, 750}},
        PlacementCase{
            "BottomLeftCorner", {10, 750}, THintPosition::hpAboveRight, {10, 710, 110, 750}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HintPlacementTiny, NothingFitsOnAScreenSmallerThanTheBubble) {
  // At 100 x 40 on 50 x 30 all four positions fail, and the bubble is held to the screen's
  // top-left corner. The position reported is left open.
  const widgets::HintPlacement placed =
      widgets::PlaceHint({10, 10}, {100, 40}, Rect{0, 0, 50, 30}, THintPosition::hpAboveRight);
  EXPECT_EQ(placed.bounds.left, 0);
  EXPECT_EQ(placed.bounds.top, 0);
}

TEST(HintText, BrokenAtSpacesToTheWidthWithLongWordsWhole) {
  // Each character counts as one unit, so the widths below are plain character counts.
  auto width = [](const std::wstring& s) { return static_cast<int>(s.size()); };
  EXPECT_EQ(widgets::WrapHintText(L"Happy Christmas", 100, width), L"Happy Christmas");
  // "aa bb" is exactly 5 and stays together; the break replaces the space before "cc".
  EXPECT_EQ(widgets::WrapHintText(L"aa bb cc dd", 5, width), L"aa bb\r\ncc dd");
  EXPECT_EQ(widgets::WrapHintText(L"aa bbbbbbbb cc", 5, width), L"aa\r\nbbbbbbbb\r\ncc");
  EXPECT_EQ(widgets::WrapHintText(L"", 5, width), L"");
  // A negative setting is a fraction of the screen, 1024 / 4 = 256; a positive one is the width
  // itself.
  EXPECT_EQ(widgets::HintMaxWidth(-4, 1024), 256);
  EXPECT_EQ(widgets::HintMaxWidth(300, 1024), 300);
}

// The nose's tip is the window's corner at the pointer, and the outline covers body and nose
// but not the corner beyond the body's rounding.
TEST(HintShape, NoseTipAtThePointersCornerForEachPosition) {
  // Pixels run from 0 to 119 and 0 to 39, hence the 119 and 39 in the tips.
  const Point size{120, 40};
  struct {
    THintPosition position;
    Point tip;
  } cases[] = {{THintPosition::hpAboveRight, {0, 39}},
               {THintPosition::hpAboveLeft, {119, 39}},
               {THintPosition::hpBelowRight, {0, 0}},
               {THintPosition::hpBelowLeft, {119, 0}}};
  for (const auto& c : cases) {
    const widgets::BubbleShape shape = widgets::ShapeBubble(size, c.position);
    EXPECT_EQ(shape.nose[0], c.tip);
    EXPECT_TRUE(widgets::InsideBubble(shape, c.tip.x, c.tip.y));
    EXPECT_EQ(shape.body.Height(), 40 - widgets::kBubbleNose);
    // The body's far corner (away from the nose) is rounded off.
    const int farX = c.tip.x == 0 ? 119 : 0;
    // For above-right the tip is (0, 39), so the far corner is (119, 0), which belongs to the body
    // and not to the strip the nose takes.
    const int farY = c.tip.y == 0 ? 39 : 0;
    EXPECT_FALSE(widgets::InsideBubble(shape, farX, farY));
    EXPECT_TRUE(widgets::InsideBubble(shape, 60, shape.body.top + shape.body.Height() / 2));
  }
}

}  // namespace
