// The support-site link of the About window: which address a press hands to the shell, and the
// colours of the text through hovering, pressing, dragging off and releasing.
#include <string>

#include "ProgramFixture.h"
#include "app/Unit2.h"
#include "forms/Text.h"
#include "widgets/AHMCommandLabel.h"

namespace {

using forms::Point;
using forms::TColor;
using forms::TMouseButton;
using forms::sim::SimWindowPeer;
using widgets::TCommandKind;

// One row of the table: kind and caption are set on the link, and opened is the address the shell
// should then receive.
struct TargetCase {
  TCommandKind kind;
  const wchar_t* caption;
  const wchar_t* opened;  // empty: the shell is not asked
};

// The web prefix is compared case-sensitively, so a capitalised one gets a second in front.  An
// https address stays as it is: "http://https://..." opens nothing.
const TargetCase kTargets[] = {
    {TCommandKind::runURL, L"http://pinewink.example.org/", L"http://pinewink.example.org/"},
    {TCommandKind::runURL, L"HTTP://pinewink.example.org/", L"http://HTTP://pinewink.example.org/"},
    {TCommandKind::runURL, L"pinewink.example.org", L"http://pinewink.example.org"},
    {TCommandKind::runURL, L"https://pinewink.example.org/", L"https://pinewink.example.org/"},
    {TCommandKind::runURL, L"http:/pinewink.example.org", L"http://http:/pinewink.example.org"},
    {TCommandKind::runMAIL, L"tree@example.org", L"mailto:tree@example.org"},
    {TCommandKind::runMAIL, L"mailto:tree@example.org", L"mailto:tree@example.org"},
    {TCommandKind::runFTP, L"ftp.example.org", L"ftp://ftp.example.org"},
    {TCommandKind::runFILE, L"C:\\readme.txt", L"C:\\readme.txt"},
    {TCommandKind::runNothing, L"pinewink.example.org", L""},
    {TCommandKind::runEVENT, L"pinewink.example.org", L""},
};

// Starts the program and opens About through the menu, so a test begins with that window active
// and the link blue and not yet followed.
class SupportLink : public ProgramFixture {
 protected:
  SupportLink() {
    Start();
    ChooseMenu(L"About");  // shown and active
  }
  SimWindowPeer& About() const { return *sim.FindWindow(L"About"); }
  widgets::TAHMCommandLabel& Link() const { return *Form2->AHMCommandLabel1; }
  // Three pixels inside the label's corner, read from the label at the time of the call: with the
  // label at 96,40 this is 99,43.
  Point OnLink() const { return {Link().Left() + 3, Link().Top() + 3}; }
  // On the bevel, clear of every other component.
  Point OffLink() const { return {150, 34}; }
  TColor Colour() const { return Link().CurrentColor(); }
};

// One link serves the whole table, so kind and caption are set anew for each row. The rule is
// checked twice, through a real press and through CommandTarget directly.
TEST_F(SupportLink, APressOpensTheAddressAsTheRuleSays) {
  for (const TargetCase& c : kTargets) {
    SCOPED_TRACE(testing::Message() << forms::ToUtf8(c.caption));
    Link().SetCommand(c.kind);
    Link().SetCaption(c.caption);
    // Without this the addresses of earlier rows would pile up and the comparison with a
    // one-element list would fail.
    sim.shellOpened.clear();
    About().MouseDown(TMouseButton::mbLeft, OnLink());
    About().MouseUp(TMouseButton::mbLeft, OnLink());
    // An empty text starts with its terminating zero, which reads as false, so runNothing and
    // runEVENT take the other branch.
    if (*c.opened) {
      EXPECT_EQ(sim.shellOpened, std::vector<std::wstring>{c.opened});
    } else {
      EXPECT_TRUE(sim.shellOpened.empty());
    }
    EXPECT_EQ(widgets::CommandTarget(c.kind, c.caption), c.opened);
  }
}

TEST_F(SupportLink, ShowsTheBuiltInAddressAndOpensItUnchanged) {
  EXPECT_EQ(Link().Caption(), SUPPORT_SITE_ADDRESS);
  EXPECT_EQ(Link().Command(), TCommandKind::runURL);
  About().Click(TMouseButton::mbLeft, OnLink());
  EXPECT_EQ(sim.shellOpened, std::vector<std::wstring>{SUPPORT_SITE_ADDRESS});
}

TEST_F(SupportLink, OpensAtThePressAndTheReleaseElsewhereDoesNotCancel) {
  About().MouseDown(TMouseButton::mbLeft, OnLink());
  // The count is taken between press and release, which pins the opening to the press. It is still
  // 1 at the end, so the release neither opens the address again nor takes back the followed
  // state.
  EXPECT_EQ(sim.shellOpened.size(), 1u) << "before any release";
  About().MouseMove(OffLink());
  About().MouseUp(TMouseButton::mbLeft, OffLink());
  EXPECT_EQ(sim.shellOpened.size(), 1u);
  EXPECT_TRUE(Link().Followed());
}

// Follows one pointer through the link's states. The colour depends on whether the link was
// followed, whether the pointer is on it and whether the button is held, so the order of the steps
// matters: each expectation builds on the ones before.
TEST_F(SupportLink, ColoursThroughHoverPressDragOffAndRelease) {
  EXPECT_EQ(Colour(), forms::clBlue);
  About().MouseMove(OnLink());
  EXPECT_EQ(Colour(), forms::clRed) << "hovered in the active window";
  About().MouseDown(TMouseButton::mbLeft, OnLink());
  EXPECT_EQ(Colour(), forms::clBlue) << "held down on the link";
  // The press has already marked the link as followed, so leaving it gives purple and not the blue
  // it started with, although the button is still down.
  About().MouseMove(OffLink());
  EXPECT_EQ(Colour(), forms::clPurple) << "dragged off: followed at once";
  About().MouseMove(OnLink());
  EXPECT_EQ(Colour(), forms::clBlue) << "back on the link, still held";
  About().MouseUp(TMouseButton::mbLeft, OnLink());
  EXPECT_EQ(Colour(), forms::clPurple) << "after the release";
  // A move within the link after the release does not bring the hover colour back. The pointer has
  // to leave and enter again, as the next moves do, before red returns.
  About().MouseMove({OnLink().x + 1, OnLink().y});
  EXPECT_EQ(Colour(), forms::clPurple);
  About().MouseMove(OffLink());
  EXPECT_EQ(Colour(), forms::clPurple);
  About().MouseMove(OnLink());
  EXPECT_EQ(Colour(), forms::clRed) << "followed, hovered again";
  About().MouseLeave();
  EXPECT_EQ(Colour(), forms::clPurple) << "the pointer left the window";
}

TEST_F(SupportLink, ThePaintedTextHasTheCurrentColour) {
  About().MouseMove(OnLink());
  // A text line in the paint log holds the colour as a decimal number and then the text. The
  // leading space keeps a longer number with the same last digits from matching.
  const std::string red =
      " " + std::to_string(forms::clRed) + " " + forms::ToUtf8(Link().Caption());
  bool found = false;
  for (const std::string& line : About().PaintLog()) {
    // 96,40 is the label's corner. A later line at the same place overwrites the result, so the
    // text painted last decides.
    if (line.rfind("DrawText 96,40,", 0) == 0) found = line.find(red) != std::string::npos;
  }
  EXPECT_TRUE(found);
}

TEST_F(SupportLink, HoverInAnInactiveWindowIsNotRed) {
  struct Case {
    bool followed;
    TColor expected;
  };
  // The unfollowed case has to come first: the click of the second case marks the link as followed
  // for the rest of the test.
  for (Case c : {Case{false, forms::clBlue}, Case{true, forms::clPurple}}) {
    SCOPED_TRACE(c.followed ? "followed" : "not followed");
    if (c.followed) About().Click(TMouseButton::mbLeft, OnLink());
    // The pointer leaves before the activation changes, so the next move onto the link is a fresh
    // entry into an inactive window.
    About().MouseMove(OffLink());
    sim.Activate(&Ornament());
    About().MouseMove(OnLink());
    EXPECT_EQ(Colour(), c.expected);
    About().MouseMove(OffLink());
    EXPECT_EQ(Colour(), c.expected);
    // The next round clicks and hovers in About, so it becomes the active window again.
    sim.Activate(&About());
  }
}

TEST_F(SupportLink, StaysFollowedAfterCloseAndShowAgain) {
  About().MouseMove(OnLink());
  About().Click(TMouseButton::mbLeft, OnLink());
  const forms::Rect close = Form2->BitBtn1->BoundsRect();
  const Point onClose = {close.left + 4, close.top + 4};
  About().MouseMove(onClose);
  About().Click(TMouseButton::mbLeft, onClose);
  // If the window were still open, choosing About again would prove nothing about a second
  // showing.
  ASSERT_FALSE(About().visible);
  ChooseMenu(L"About");
  EXPECT_TRUE(Link().Followed());
  EXPECT_EQ(Colour(), forms::clPurple);
  About().MouseMove(OnLink());
  EXPECT_EQ(Colour(), forms::clRed);
}

TEST_F(SupportLink, OnlyAnEnabledLinkAndTheLeftButtonFollow) {
  About().Click(TMouseButton::mbRight, OnLink());
  EXPECT_TRUE(sim.shellOpened.empty());
  Link().SetEnabled(false);
  About().Click(TMouseButton::mbLeft, OnLink());
  EXPECT_TRUE(sim.shellOpened.empty());
  EXPECT_FALSE(Link().Followed());
  // Enabled again before it is hidden, so that being invisible is the sole reason the last click
  // does nothing.
  Link().SetEnabled(true);
  Link().SetVisible(false);
  About().Click(TMouseButton::mbLeft, OnLink());
  EXPECT_TRUE(sim.shellOpened.empty());
}

// The handler receives the link itself as the sender. Calling it counts as following, just as
// opening an address does.
TEST_F(SupportLink, EventModeCallsTheHandlerInsteadOfTheShell) {
  int calls = 0;
  Link().SetCommand(TCommandKind::runEVENT);
  Link().RunEvent = [&](forms::TObject* sender) {
    EXPECT_EQ(sender, &Link());
    ++calls;
  };
  About().Click(TMouseButton::mbLeft, OnLink());
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(sim.shellOpened.empty());
  EXPECT_TRUE(Link().Followed());
}

}  // namespace
