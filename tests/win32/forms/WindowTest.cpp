// Windows as the system sees them: style, owner, class, icon, z-order band, activation, and the
// messages that reach the listener.
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace forms::win32::test {
namespace {

// Creates real windows through the backend and compares what the system and the peer report with
// what was asked for. Two tables, one of window kinds and one of mouse messages, drive
// parameterized tests; the other tests each play through one scenario. A message sent with
// SendMessageW has been handled when the call returns, while posted messages and activation are
// waited for with PumpUntil. Each listener is declared before its window, so that it is still
// alive when the window is destroyed.
struct KindCase {
  const char* name;
  WindowKind kind;
  bool doubleClicks;
  DWORD styleWanted;
  DWORD styleRefused;
  DWORD exStyleWanted;
  bool owned;
};

// Names the case in ctest's list instead of dumping its bytes.
void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.name;
}

// WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so a row that refuses it refuses a bare border
// too. The two popup rows differ only in doubleClicks, and an exStyleWanted of 0 demands nothing.
const KindCase kKinds[] = {
    {"Application", WindowKind::Application, false, WS_POPUP | WS_CAPTION, WS_THICKFRAME, 0, false},
    {"PopupWithDoubleClicks", WindowKind::Ornament, true, WS_POPUP,
     WS_CAPTION | WS_THICKFRAME | WS_SYSMENU, 0, true},
    {"PopupPlain", WindowKind::Ornament, false, WS_POPUP, WS_CAPTION | WS_THICKFRAME | WS_SYSMENU,
     0, true},
    {"Dialog", WindowKind::Dialog, false, WS_CAPTION | WS_BORDER | WS_DLGFRAME,
     WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX, 0, true},
    {"Tool", WindowKind::Hint, false, WS_POPUP, WS_CAPTION | WS_THICKFRAME,
     WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, true},
};

class WindowKindTest : public RealWindowTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(WindowKindTest, HasTheStyleOwnerAndClassOfItsKind) {
  const KindCase& c = GetParam();
  RecordingListener listener;
  auto window = MakeWindow(c.kind, Rect::FromSize(40, 50, 60, 70), listener, c.doubleClicks);
  const HWND hwnd = Hwnd(*window);
  ASSERT_TRUE(IsWindow(hwnd));

  const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
  // Each wanted bit must be set, and on the next line not one refused bit may be; bits in neither
  // mask are left unchecked.
  EXPECT_EQ(style & c.styleWanted, c.styleWanted);
  EXPECT_EQ(style & c.styleRefused, 0u);
  EXPECT_EQ(exStyle & c.exStyleWanted, c.exStyleWanted);
  // The Hint row wants this bit through exStyleWanted; for the other kinds 0 there would let it
  // slip by, so it is ruled out here.
  if (c.kind != WindowKind::Hint) {
    EXPECT_EQ(exStyle & WS_EX_TOOLWINDOW, 0u);
  }
  EXPECT_EQ(GetWindow(hwnd, GW_OWNER), c.owned ? Hwnd(*app) : nullptr);
  // CS_DBLCLKS belongs to the window class, not to the window. Without it the system sends a
  // second button-down message in place of the double click.
  EXPECT_EQ((GetClassLongW(hwnd, GCL_STYLE) & CS_DBLCLKS) != 0, c.doubleClicks);
  EXPECT_FALSE(IsWindowVisible(hwnd)) << "the backend never shows a window by itself";
  EXPECT_EQ(window->Caption(), L"Test window");
}

INSTANTIATE_TEST_SUITE_P(Kinds, WindowKindTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

using WindowTest = RealWindowTest;

TEST_F(WindowTest, DialogGetsExactlyTheClientSizeAskedFor) {
  RecordingListener listener;
  WindowParams params;
  params.kind = WindowKind::Dialog;
  params.caption = L"About";
  params.owner = app.get();
  // Only the position counts here: width and height are 0, and the size has to come from
  // clientWidth and clientHeight.
  params.bounds = Rect::FromSize(100, 80, 0, 0);
  params.clientWidth = 289;
  params.clientHeight = 149;
  auto dialog = backend->CreateWindowPeer(params, listener);
  EXPECT_EQ(dialog->ClientSize(), (Point{289, 149}));
  EXPECT_EQ(dialog->Bounds().left, 100);
  EXPECT_GT(dialog->Bounds().Width(), 289) << "the frame and caption lie outside the client area";

  dialog->SetClientSize(200, 100);
  EXPECT_EQ(dialog->ClientSize(), (Point{200, 100}));
}

TEST_F(WindowTest, IconComesFromTheNamedResourceInBothSizes) {
  RecordingListener listener;
  WindowParams params;
  params.kind = WindowKind::Ornament;
  params.owner = app.get();
  params.bounds = Rect::FromSize(0, 0, 20, 20);
  params.iconResource = L"TESTICON";
  auto window = backend->CreateWindowPeer(params, listener);
  // WM_GETICON answers 0 when the window relies on its class icon, so a nonzero answer means that
  // an icon was set on this very window.
  EXPECT_NE(SendMessageW(Hwnd(*window), WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_NE(SendMessageW(Hwnd(*window), WM_GETICON, ICON_SMALL, 0), 0);

  // A missing icon is no error: the window is still created, just without an icon of its own.
  params.iconResource = L"NOSUCHICON";
  auto without = backend->CreateWindowPeer(params, listener);
  EXPECT_EQ(SendMessageW(Hwnd(*without), WM_GETICON, ICON_BIG, 0), 0);
}

TEST_F(WindowTest, SetTopMostTogglesTheBandWithoutMovingOrActivatingTheWindow) {
  RecordingListener listener;
  // Created after its owner, the application window, which is then the highest ordinary window:
  // the case in which the system's own HWND_NOTOPMOST can leave an owned window in the band.
  auto window = MakeWindow(WindowKind::Ornament, Rect::FromSize(30, 40, 77, 150), listener);
  window->Show(false);
  const HWND activeBefore = GetActiveWindow();
  const auto topMost = [&] {
    return (GetWindowLongW(Hwnd(*window), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  };
  // The first three steps enter, leave and re-enter the band; the repeated values check that
  // asking for the present state again changes nothing.
  for (bool on : {true, false, true, true, false, false}) {
    window->SetTopMost(on);
    EXPECT_EQ(topMost(), on);
    EXPECT_EQ(window->Bounds(), Rect::FromSize(30, 40, 77, 150));
    EXPECT_EQ(GetActiveWindow(), activeBefore);
  }
}

TEST_F(WindowTest, LeavingTheBandPutsTheWindowAtTheTopOfTheOrdinaryWindows) {
  RecordingListener listener, otherListener;
  auto window = MakeWindow(WindowKind::Ornament, Rect::FromSize(30, 40, 77, 150), listener);
  auto other = MakeWindow(WindowKind::Ornament, Rect::FromSize(30, 40, 77, 150), otherListener);
  other->Show(false);
  window->Show(false);
  // Raises the owner of both windows before the band changes. The flags make the system ignore the
  // zero position and size and leave the activation alone.
  SetWindowPos(Hwnd(*app), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  window->SetTopMost(true);
  window->SetTopMost(false);
  // Walk down from the top: the window comes before the other ordinary window.
  HWND first = nullptr;
  // GetTopWindow(nullptr) starts at the top of the whole desktop, so windows of other programs may
  // come by and are passed over. If neither window turns up, first stays null and the check fails.
  for (HWND h = GetTopWindow(nullptr); h && !first; h = GetWindow(h, GW_HWNDNEXT))
    if (h == Hwnd(*window) || h == Hwnd(*other)) first = h;
  EXPECT_EQ(first, Hwnd(*window));
}

TEST_F(WindowTest, MoveNoActivateMovesShowsAndKeepsSizeBandAndActivation) {
  RecordingListener activeListener, movedListener;
  auto active = MakeWindow(WindowKind::Ornament, Rect::FromSize(500, 400, 50, 50), activeListener);
  auto moved = MakeWindow(WindowKind::Ornament, Rect::FromSize(10, 10, 77, 150), movedListener);
  active->Show(true);
  // The activation must have arrived before the move; otherwise the later checks could not tell
  // whether the move had taken it.
  ASSERT_TRUE(PumpUntil([&] { return active->IsActive(); }));
  // The window enters the band while still hidden, so the one call below has to move it, show it
  // and keep it topmost.
  moved->SetTopMost(true);

  moved->MoveNoActivate(Point{200, 150});

  EXPECT_EQ(moved->Bounds(), Rect::FromSize(200, 150, 77, 150));
  EXPECT_TRUE(moved->IsVisible()) << "SWP_SHOWWINDOW shows it";
  EXPECT_TRUE(active->IsActive());
  EXPECT_FALSE(moved->IsActive());
  EXPECT_NE(GetWindowLongW(Hwnd(*moved), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
}

TEST_F(WindowTest, ShowActivatesOnlyWhenAskedAndNeverForAToolWindow) {
  RecordingListener first, second, hint;
  auto a = MakeWindow(WindowKind::Ornament, Rect::FromSize(100, 100, 40, 40), first);
  auto b = MakeWindow(WindowKind::Ornament, Rect::FromSize(200, 100, 40, 40), second);
  auto tool = MakeWindow(WindowKind::Hint, Rect::FromSize(300, 100, 40, 40), hint);

  a->Show(true);
  ASSERT_TRUE(PumpUntil([&] { return a->IsActive(); }));
  b->Show(false);
  EXPECT_TRUE(b->IsVisible());
  EXPECT_TRUE(a->IsActive());
  // Asks for activation on purpose: the window's kind has to win over the argument.
  tool->Show(true);
  EXPECT_TRUE(tool->IsVisible());
  EXPECT_TRUE(a->IsActive()) << "a hint must not take the activation";
  // The counterpart to Show(false) above: the same window does take the activation when asked to.
  b->Show(true);
  EXPECT_TRUE(PumpUntil([&] { return b->IsActive(); }));
  b->Hide();
  EXPECT_FALSE(b->IsVisible());
}

struct InputCase {
  const char* name;
  UINT message;
  WPARAM wParam;
  int x, y;
  const char* expected;  // %X,%Y stand for the screen point of (x, y)
};

// Names the case in ctest's list instead of dumping its bytes.
void PrintTo(const InputCase& c, std::ostream* os) {
  *os << c.name;
}

// In the button-up rows wParam is 0, as the released button is no longer among those held down;
// which button it was must come from the message itself. The last row has a negative x, as happens
// when the mouse is captured and leaves the window on the left.
const InputCase kInputs[] = {
    {"LeftDownWithShift", WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, 5, 6, "down L shift 5,6"},
    {"LeftUp", WM_LBUTTONUP, 0, 7, 8, "up L 7,8"},
    {"RightDownWithCtrl", WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, 1, 2, "down R ctrl 1,2"},
    {"RightUp", WM_RBUTTONUP, 0, 3, 4, "up R 3,4"},
    {"LeftDoubleClick", WM_LBUTTONDBLCLK, MK_LBUTTON, 9, 10, "double L 9,10"},
    {"Move", WM_MOUSEMOVE, 0, 11, 12, "move 11,12"},
    {"MoveLeftOfTheWindow", WM_MOUSEMOVE, 0, -3, 12, "move -3,12"},
};

class WindowInputTest : public RealWindowTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(WindowInputTest, MouseMessagesReachTheListenerWithClientAndScreenPoints) {
  const InputCase& c = GetParam();
  RecordingListener listener;
  auto window = MakeWindow(WindowKind::Ornament, Rect::FromSize(100, 200, 50, 50), listener, true);
  // The casts keep the low 16 bits of each coordinate: -3 travels as 0xFFFD and must be read back
  // as signed, or the listener would hear 65533.
  SendMessageW(Hwnd(*window), c.message, c.wParam,
               MAKELPARAM(static_cast<WORD>(c.x), static_cast<WORD>(c.y)));
  // The table holds the text up to the client point, and the screen point is added here. A popup
  // without frame has its client area at the window's corner, so 5,6 becomes 105,206 and -3,12
  // becomes 97,212.
  const std::string expected =
      std::string(c.expected) + " @" + std::to_string(100 + c.x) + "," + std::to_string(200 + c.y);
  // Compares the whole list, so a second event for the same message fails as well.
  EXPECT_EQ(listener.events, std::vector<std::string>{expected});
}

INSTANTIATE_TEST_SUITE_P(Messages, WindowInputTest, ::testing::ValuesIn(kInputs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, KeysLeaveAndCloseRequestsReachTheListenerAndTheWindowStays) {
  RecordingListener listener;
  auto window = MakeWindow(WindowKind::Ornament, Rect::FromSize(100, 200, 50, 50), listener);
  const HWND hwnd = Hwnd(*window);
  SendMessageW(hwnd, WM_KEYDOWN, VK_F5, 0);
  // Keys pressed with Alt arrive as WM_SYSKEYDOWN; the listener must hear them as ordinary key
  // events.
  SendMessageW(hwnd, WM_SYSKEYDOWN, VK_F4, 0);
  SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
  // Posted, so it is handled only once PumpUntil dispatches it; the three messages sent above are
  // recorded by then, which fixes the order of the list.
  PostMessageW(hwnd, WM_CLOSE, 0, 0);
  ASSERT_TRUE(
      PumpUntil([&] { return !listener.events.empty() && listener.events.back() == "close"; }));
  EXPECT_EQ(listener.events, (std::vector<std::string>{"key 116", "key 115", "leave", "close"}));
  EXPECT_TRUE(IsWindow(hwnd)) << "the listener decides whether the window goes";
}

TEST_F(WindowTest, AnExceptionFromTheListenerGoesToTheHandlerNotThroughTheSystem) {
  std::vector<std::string> reported;
  backend->SetExceptionHandler([&](const std::exception& e) { reported.push_back(e.what()); });
  RecordingListener listener;
  listener.onClose = [] { throw std::runtime_error("Cannot close now"); };
  auto window = MakeWindow(WindowKind::Ornament, Rect::FromSize(0, 0, 10, 10), listener);

  // Sent twice to show that the handler stays in place and the window goes on handling messages
  // after the first exception.
  SendMessageW(Hwnd(*window), WM_CLOSE, 0, 0);
  SendMessageW(Hwnd(*window), WM_CLOSE, 0, 0);

  EXPECT_EQ(reported, (std::vector<std::string>{"Cannot close now", "Cannot close now"}));
  EXPECT_TRUE(IsWindow(Hwnd(*window)));
}

TEST_F(WindowTest, DestroyingTheWindowTellsTheListenerNothingMore) {
  RecordingListener listener;
  auto window = MakeWindow(WindowKind::Ornament, Rect::FromSize(100, 100, 40, 40), listener);
  window->Show(true);
  ASSERT_TRUE(PumpUntil([&] { return window->IsActive(); }));
  // Drops the events of showing and activating, so that whatever is in the list at the end came
  // from the destruction.
  listener.events.clear();
  // Kept apart because the peer can no longer be asked for its handle after reset().
  const HWND hwnd = Hwnd(*window);
  // The window is active at this point, so its destruction is what could bring an "inactive"
  // event.
  window.reset();
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_TRUE(listener.events.empty()) << "no deactivation reaches a listener being destroyed";
}

}  // namespace
}  // namespace forms::win32::test
