// The About window on the sim backend: its layout, "About", "close", a close request and the
// timer that keeps both windows on top, in virtual time.
#include <algorithm>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "app/Unit2.h"
#include "forms/Menus.h"
#include "forms/StdCtrls.h"
#include "forms/Text.h"
#include "forms/Timer.h"
#include "widgets/AHMCommandLabel.h"

namespace {

using forms::Rect;
using forms::sim::SimWindowPeer;

// The form in which the sim's log names a window: id 3 gives "#3". Expected log lines are built
// with it.
std::string Id(const SimWindowPeer& w) {
  return "#" + std::to_string(w.id);
}

// Starts the program but leaves About hidden, so a test chooses the moment of showing. Tests
// compare slices of the sim's log: Mark remembers its current end and SinceMark returns what was
// added later.
class AboutWindow : public ProgramFixture {
 protected:
  AboutWindow() { Start(); }

  SimWindowPeer& About() const {
    SimWindowPeer* w = sim.FindWindow(L"About");
    // A missing window ends the test with a message instead of a null dereference.
    if (!w) throw std::logic_error("no About window");
    return *w;
  }
  // The application was built on the sim backend, so its window is a sim window and the cast to
  // that type holds.
  SimWindowPeer& ApplicationWindow() const { return static_cast<SimWindowPeer&>(app->Window()); }
  // The platform calls since the last Mark().
  std::vector<std::string> SinceMark() const {
    // The mark is an index and not an iterator, because the log may reallocate as it grows. The
    // result is a copy and does not change with later calls.
    return {sim.log.begin() + static_cast<std::ptrdiff_t>(mark_), sim.log.end()};
  }
  void Mark() { mark_ = sim.log.size(); }
  // Presses "close" as a user does.
  void PressClose() {
    // The place is taken from the button's own bounds: with its corner at 8,108 the pointer goes
    // to 13,113.
    const Rect r = Form2->BitBtn1->BoundsRect();
    About().MouseMove({r.left + 5, r.top + 5});
    About().Click(forms::TMouseButton::mbLeft, {r.left + 5, r.top + 5});
  }
  // The user drags the window by its caption.
  void MoveAboutTo(int left, int top) {
    // The size is passed on unchanged, so this is a pure move.
    const Rect r = About().bounds;
    About().SetBounds(Rect::FromSize(left, top, r.Width(), r.Height()));
  }

 private:
  size_t mark_ = 0;
};

// The window is created at start-up and later shown and hidden, not built on demand. It is
// top-most while still hidden, but its timer is off, so nothing ticks until About is chosen.
TEST_F(AboutWindow, ExistsHiddenAndTopMostFromStartUpWithItsTimerOff) {
  SimWindowPeer& about = About();
  EXPECT_FALSE(about.visible);
  EXPECT_TRUE(about.topMost);
  EXPECT_FALSE(Form2->Timer1->Enabled());
  EXPECT_EQ(Form2->Timer1->Interval(), 500u);
  EXPECT_EQ(about.params.kind, forms::WindowKind::Dialog);
  EXPECT_EQ(about.params.owner, &app->Window());
  EXPECT_EQ(about.params.iconResource, L"MAINICON");
  EXPECT_EQ(about.params.background, forms::clBtnFace);
  EXPECT_EQ(about.ClientSize(), (forms::Point{289, 149}));
  EXPECT_EQ(Form2->Font(), (forms::TFont{L"MS Sans Serif", -11, forms::clWindowText}));
  EXPECT_FALSE(sim.TaskbarButtonShown());
}

// The order is checked as well as the places, because the bevel covers most of the window and has
// to be painted before what lies on it. Nothing may be painted before these checks: labels change
// their bounds once their text has been measured.
TEST_F(AboutWindow, LayoutPlacesEachComponentInCreationOrder) {
  struct Placed {
    forms::TControl* control;
    const wchar_t* name;
    Rect bounds;
  };
  const Placed expected[] = {
      {Form2->Bevel1, L"Bevel1", Rect::FromSize(0, 0, 289, 130)},
      {Form2->Image1, L"Image1", Rect::FromSize(8, 8, 49, 65)},
      {Form2->Label1, L"Label1", Rect::FromSize(72, 8, 206, 20)},
      {Form2->Label3, L"Label3", Rect::FromSize(48, 112, 206, 13)},
      {Form2->AHMCommandLabel1, L"AHMCommandLabel1", Rect::FromSize(96, 40, 144, 20)},
      {Form2->Label2, L"Label2", Rect::FromSize(24, 80, 236, 26)},
      {Form2->StatusBar1, L"StatusBar1", Rect::FromSize(0, 130, 289, 19)},
      {Form2->BitBtn1, L"BitBtn1", Rect::FromSize(8, 108, 33, 20)},
  };
  const auto& controls = Form2->Controls();
  // The loop indexes both lists with one counter, so unequal lengths have to stop the test here.
  ASSERT_EQ(controls.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(testing::Message() << "component " << i);
    EXPECT_EQ(controls[i], expected[i].control);
    EXPECT_EQ(controls[i]->Name(), expected[i].name);
    EXPECT_EQ(controls[i]->BoundsRect(), expected[i].bounds);
  }
  const auto& all = Form2->Components();
  // The eight controls come first in the component list. AHMTopMost1 and Timer1 are not among the
  // controls and take indexes 8 and 9, which makes ten.
  ASSERT_EQ(all.size(), 10u);
  EXPECT_EQ(all[8], reinterpret_cast<forms::TComponent*>(Form2->AHMTopMost1));
  EXPECT_EQ(all[9], Form2->Timer1);
  EXPECT_EQ(Form2->StatusBar1->Align(), forms::TAlign::alBottom);
}

TEST_F(AboutWindow, ShowsTheTextsThePictureAndTheButtonInTheirColours) {
  ChooseMenu(L"About");
  // One copy of the paint log serves all the searches below. Lines with fixed bounds are compared
  // whole, label lines in parts.
  const std::vector<std::string> paint = About().PaintLog();
  auto drawn = [&](const std::string& line) {
    return std::find(paint.begin(), paint.end(), line) != paint.end();
  };
  const std::string green = std::to_string(forms::clGreen);
  const std::string blue = std::to_string(forms::clBlue);
  const std::string purple = std::to_string(forms::clPurple);
  const std::string windowText = std::to_string(forms::clWindowText);
  EXPECT_EQ(paint.front(), "Bevel 0,0,289,130 lowered") << "the bevel lies under the rest";
  // The line gives edges, not sizes: 8 + 49 = 57 on the right and 8 + 65 = 73 at the bottom.
  EXPECT_TRUE(drawn("DrawDib 8,8,57,73")) << "the tree stretched to 49 x 65";
  // Each label has measured its text by now; find its line by its start and colour.
  auto textStartingAt = [&](int left, int top, const std::string& colour, const std::string& text) {
    // The start stops after left and top, because the right and bottom edges depend on the
    // measured text. Colour and text are then looked for as one piece, so a label in the wrong
    // colour does not match.
    const std::string start = "DrawText " + std::to_string(left) + "," + std::to_string(top) + ",";
    return std::any_of(paint.begin(), paint.end(), [&](const std::string& line) {
      return line.rfind(start, 0) == 0 && line.find(" " + colour + " " + text) != std::string::npos;
    });
  };
  EXPECT_TRUE(textStartingAt(72, 8, green, "Pinewink MP3 Player 1.0"));
  EXPECT_TRUE(textStartingAt(48, 112, windowText, "Freeware by the Pinewink team"));
  EXPECT_TRUE(textStartingAt(96, 40, blue, forms::ToUtf8(SUPPORT_SITE_ADDRESS)));
  EXPECT_TRUE(textStartingAt(24, 80, windowText,
                             "This is simple mp3 player which you can freely use\r\n"
                             "as decoration. Visite support site for updates."));
  // Edges again: 8 + 33 = 41 and 108 + 20 = 128.
  EXPECT_TRUE(drawn("Button 8,108,41,128 " + purple + " close"));
  EXPECT_TRUE(Form2->Label1->Font().Bold);
  EXPECT_EQ(Form2->Label1->Font().Height, -16);
  EXPECT_TRUE(Form2->AHMCommandLabel1->Font().Underline);
  EXPECT_EQ(Form2->AHMCommandLabel1->Font().Height, -16);
}

TEST_F(AboutWindow, LabelsTakeTheSizeOfTheirTextWhenDrawn) {
  ChooseMenu(L"About");
  // Called for its effect: the labels measure their text while being drawn and take that size. The
  // returned lines are not needed.
  About().PaintLog();
  // The sim measures 6 pixels a character and the font's height plus 2 a line.
  EXPECT_EQ(Form2->Label1->BoundsRect(), Rect::FromSize(72, 8, 23 * 6, 18));
  // The longer of the two lines has 50 characters, giving a width of 300. Each line is 11 + 2 = 13
  // high, giving 26 for both.
  EXPECT_EQ(Form2->Label2->BoundsRect(), Rect::FromSize(24, 80, 50 * 6, 2 * 13));
}

TEST_F(AboutWindow, AboutShowsTheWindowStartsTheTimerAndHidesTheTaskbarButton) {
  ChooseMenu(L"About");
  SimWindowPeer& about = About();
  const Rect b = about.bounds;
  const std::vector<std::string> calls = sim.log;
  // Guards the step back of four entries from the end, which would leave a shorter log.
  ASSERT_GE(calls.size(), 4u);
  // The bounds are set before Show, so the window appears already in place. The application window
  // is then shown without activation and hidden again, which leaves About active and no taskbar
  // button.
  EXPECT_EQ(std::vector<std::string>(calls.end() - 4, calls.end()),
            (std::vector<std::string>{
                "Bounds " + Id(about) + " " + std::to_string(b.left) + "," + std::to_string(b.top) +
                    " " + std::to_string(b.Width()) + "x" + std::to_string(b.Height()),
                "Show " + Id(about), "ShowNoActivate " + Id(ApplicationWindow()),
                "Hide " + Id(ApplicationWindow())}));
  EXPECT_TRUE(Form2->Timer1->Enabled());
  EXPECT_EQ(sim.ActiveWindow(), &about);
  EXPECT_FALSE(sim.TaskbarButtonShown());
}

TEST_F(AboutWindow, FirstShowingIsCentredOnTheScreen) {
  ChooseMenu(L"About");
  const Rect b = About().bounds;
  // The sim's screen is 1024 by 768, and an odd remainder is rounded down: a width of 289 would
  // give 735 / 2 = 367.
  EXPECT_EQ(b.left, (1024 - b.Width()) / 2);
  EXPECT_EQ(b.top, (768 - b.Height()) / 2);
}

TEST_F(AboutWindow, EveryTickPutsTheOrnamentAndThenTheAboutWindowOnTop) {
  ChooseMenu(L"About");
  Mark();
  // One millisecond short of the 500 ms interval, so the next step of 1 ms lands exactly on the
  // first tick.
  sim.Advance(499);
  EXPECT_TRUE(SinceMark().empty());
  sim.Advance(1);
  // The order is part of the rule: the window put on top last lies above the other, so About stays
  // over the ornament.
  const std::vector<std::string> tick = {"TopMost " + Id(Ornament()) + " 1",
                                         "TopMost " + Id(About()) + " 1"};
  EXPECT_EQ(SinceMark(), tick);
  Mark();
  sim.Advance(500);
  EXPECT_EQ(SinceMark(), tick);
}

TEST_F(AboutWindow, CloseStopsTheTimerHidesPutsTheOrnamentOnTopAndHidesTheTaskbarButton) {
  ChooseMenu(L"About");
  Mark();
  PressClose();
  // The comparison covers the whole slice, so an extra or misplaced call fails too. Stopping the
  // timer leaves no line in this log and is checked separately.
  EXPECT_EQ(SinceMark(),
            (std::vector<std::string>{
                "Hide " + Id(About()), "ShowNoActivate " + Id(ApplicationWindow()),
                "TopMost " + Id(Ornament()) + " 1", "Hide " + Id(ApplicationWindow())}));
  EXPECT_FALSE(Form2->Timer1->Enabled());
  Mark();
  // Long enough for four ticks of 500 ms, had the timer kept running.
  sim.Advance(2000);
  EXPECT_TRUE(SinceMark().empty()) << "no tick behind the hidden window";
  EXPECT_FALSE(sim.TaskbarButtonShown());
  EXPECT_TRUE(About().topMost) << "hidden, still in the top-most band";
}

TEST_F(AboutWindow, CloseActsOnlyOnAReleaseOverTheButton) {
  ChooseMenu(L"About");
  SimWindowPeer& about = About();
  const Rect r = Form2->BitBtn1->BoundsRect();
  // With the button at 8,108 and 33 by 20 in size, these are 13,113 inside it and 71,113 to its
  // right.
  const forms::Point on{r.left + 5, r.top + 5}, off{r.right + 30, r.top + 5};
  // Reads the paint log afresh at each use, so it shows the button's face as it is after the
  // latest pointer event.
  auto buttonLine = [&] {
    for (const std::string& line : about.PaintLog())
      if (line.rfind("Button ", 0) == 0) return line;
    return std::string();
  };
  about.MouseMove(on);
  about.MouseDown(forms::TMouseButton::mbLeft, on);
  EXPECT_NE(buttonLine().find(" pressed"), std::string::npos);
  about.MouseMove(off);
  EXPECT_EQ(buttonLine().find(" pressed"), std::string::npos) << "springs back off the button";
  about.MouseUp(forms::TMouseButton::mbLeft, off);
  EXPECT_TRUE(about.visible) << "a release elsewhere is no click";
  EXPECT_TRUE(Form2->Timer1->Enabled());

  // Held, then out of the window: the release never arrives, the face must not stay pushed in.
  about.MouseMove(on);
  about.MouseDown(forms::TMouseButton::mbLeft, on);
  about.MouseLeave();
  // The pointer comes back with no button held, so a face still drawn as pressed could come only
  // from the lost release.
  about.MouseMove(on);
  EXPECT_EQ(buttonLine().find(" pressed"), std::string::npos);

  // A complete click still works after the lost release, and it is the first action in this test
  // that closes the window.
  about.MouseDown(forms::TMouseButton::mbLeft, on);
  about.MouseUp(forms::TMouseButton::mbLeft, on);
  EXPECT_FALSE(about.visible);
}

// Alt+F4 and the system's close command reach the window as a close request.
TEST_F(AboutWindow, CloseRequestDoesWhatCloseDoes) {
  ChooseMenu(L"About");
  // Turns the ornament's top-most state off. No time passes before the close request, so no tick
  // can restore it and the check below shows that closing did.
  ChooseMenu(L"TopMost");
  Mark();
  About().CloseRequest();
  EXPECT_FALSE(About().visible);
  EXPECT_FALSE(Form2->Timer1->Enabled());
  EXPECT_TRUE(Ornament().topMost);
  EXPECT_FALSE(sim.TaskbarButtonShown());
  EXPECT_EQ(SinceMark().back(), "Hide " + Id(ApplicationWindow()));
  Mark();
  sim.Advance(2000);
  EXPECT_TRUE(SinceMark().empty());
  ChooseMenu(L"About");
  EXPECT_TRUE(About().visible) << "a close request hides, it does not destroy";
}

TEST_F(AboutWindow, WithTopMostOffTheFirstTickPutsTheOrnamentBackAndCloseKeepsItThere) {
  // The menu item starts checked, so choosing it once turns it off.
  ChooseMenu(L"TopMost");
  ASSERT_FALSE(Ornament().topMost);
  ASSERT_FALSE(Form1->TopMost1->Checked());
  ChooseMenu(L"About");
  sim.Advance(499);
  // Showing About does not touch the ornament's place by itself. The change comes with the tick at
  // 500 ms.
  EXPECT_FALSE(Ornament().topMost);
  sim.Advance(1);
  EXPECT_TRUE(Ornament().topMost);
  PressClose();
  EXPECT_TRUE(Ornament().topMost);
  sim.Advance(1000);
  EXPECT_TRUE(Ornament().topMost);
  EXPECT_FALSE(Form1->TopMost1->Checked()) << "the check mark is not changed";
}

TEST_F(AboutWindow, AboutTwiceLeavesOneWindowInPlaceAndKeepsTheTimersPhase) {
  ChooseMenu(L"About");
  // The second About must not restart the interval: 300 + 199 = 499 ms is still silent, and the
  // next millisecond brings the tick.
  sim.Advance(300);
  MoveAboutTo(40, 50);
  // With the ornament active, an activation by the second About would be noticed.
  sim.Activate(&Ornament());
  Mark();
  ChooseMenu(L"About");
  // Kept in a variable so that begin and end belong to the same list.
  const auto windows = sim.Windows();
  EXPECT_EQ(std::count_if(windows.begin(), windows.end(),
                          [](const SimWindowPeer* w) { return w->caption == L"About"; }),
            1);
  EXPECT_EQ(About().bounds.left, 40);
  EXPECT_EQ(About().bounds.top, 50);
  EXPECT_EQ(sim.ActiveWindow(), &Ornament()) << "not activated again";
  EXPECT_EQ(SinceMark().back(), "Hide " + Id(ApplicationWindow()));
  EXPECT_FALSE(sim.TaskbarButtonShown());
  Mark();
  sim.Advance(199);
  EXPECT_TRUE(SinceMark().empty());
  sim.Advance(1);
  EXPECT_EQ(SinceMark().size(), 2u) << "the first tick, 500 ms after the first About";
}

TEST_F(AboutWindow, ReappearsWhereItWasMovedTo) {
  ChooseMenu(L"About");
  // Differs from the centred place of the first showing, so centring the window a second time
  // would be noticed.
  MoveAboutTo(17, 23);
  PressClose();
  ChooseMenu(L"About");
  EXPECT_EQ(About().bounds.left, 17);
  EXPECT_EQ(About().bounds.top, 23);
  EXPECT_TRUE(About().visible);
  EXPECT_EQ(sim.ActiveWindow(), &About());
}

TEST_F(AboutWindow, NoTaskbarButtonThroughShowsAndHides) {
  for (int round = 0; round < 3; ++round) {
    ChooseMenu(L"About");
    EXPECT_FALSE(sim.TaskbarButtonShown());
    // 700 ms takes in one tick, so the round also covers a top-most call made while the window is
    // shown.
    sim.Advance(700);
    PressClose();
    EXPECT_FALSE(sim.TaskbarButtonShown());
  }
}

TEST_F(AboutWindow, EndingTheProgramWhileShownRunsNoHandlerOfIt) {
  ChooseMenu(L"About");
  // Built before the program ends, because the window and its id are gone afterwards.
  const std::string hideAbout = "Hide " + Id(About());
  Mark();
  Exit();
  // The sim belongs to the fixture and outlives the application, so its log, windows and timers
  // can still be read.
  const std::vector<std::string> ending = SinceMark();
  EXPECT_EQ(std::count(ending.begin(), ending.end(), hideAbout), 0) << "\"close\" did not run";
  EXPECT_TRUE(sim.Windows().empty());
  EXPECT_EQ(sim.ActiveTimerCount(), 0);
}

}  // namespace
