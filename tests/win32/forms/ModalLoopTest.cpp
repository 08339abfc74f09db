// Message-loop timers keep ticking while the system runs a modal loop of its own: an error box,
// a popup menu, a drag.  Each test ends the modal loop from a timer tick, as a user would.
#include <gtest/gtest.h>

#include <cstdlib>

#include "TestSupport.h"

namespace forms::win32::test {
namespace {

// Starts a backend timer, then makes a call that blocks in a nested message loop: an error box, a
// popup menu or a left-button drag. Ticks delivered inside that loop find the modal window or
// steer the pointer, record what they see into the test's locals, and supply the input that ends
// the loop. Only then does the blocking call return, and the test checks its result together with
// what the ticks recorded. The timer therefore has to be started before the blocking call. The
// first two tests check the timer alone, with no modal loop.
constexpr unsigned kTickMs = 20;
constexpr int kWatchdogTicks = kDeadlineMs / kTickMs;  // a modal loop that never ends fails

using ModalLoopTest = RealWindowTest;

TEST_F(ModalLoopTest, TimerStopsTickingWhenStopped) {
  int ticks = 0;
  const TimerId id = backend->StartTimer(kTickMs, [&] { ++ticks; });
  ASSERT_NE(id, 0u);
  // Waiting for two ticks first proves the timer was running, so the unchanged count later means
  // it stopped rather than never started.
  ASSERT_TRUE(PumpUntil([&] { return ticks >= 2; }));
  backend->StopTimer(id);
  const int stoppedAt = ticks;
  int later = 0;
  // The second timer serves as a clock: with the same interval, its five ticks give the stopped
  // one ample time to tick if it were still alive.
  const TimerId other = backend->StartTimer(kTickMs, [&] { ++later; });
  ASSERT_TRUE(PumpUntil([&] { return later >= 5; }));
  EXPECT_EQ(ticks, stoppedAt);
  EXPECT_NE(other, id);
}

// Three reports are needed because one would only show that the exception was caught; the next two
// show that the timer survived its handler's throw.
TEST_F(ModalLoopTest, FailingTimerHandlerIsReportedAndKeepsTicking) {
  int reports = 0;
  backend->SetExceptionHandler([&](const std::exception&) { ++reports; });
  backend->StartTimer(kTickMs, [] { throw std::runtime_error("Player failed"); });
  EXPECT_TRUE(PumpUntil([&] { return reports >= 3; }));
}

// Holds copies taken while the box is up, since its windows no longer exist once ShowErrorBox
// returns.
struct ErrorBoxSeen {
  std::wstring caption;
  std::vector<std::wstring> texts;
  bool stopIcon = false;
  int buttons = 0;
  HWND owner = nullptr;
};

// Sorts the box's static controls by style: one of type SS_ICON is compared with the system's stop
// icon, and the others give their text.
ErrorBoxSeen Inspect(HWND box) {
  ErrorBoxSeen seen;
  seen.caption = TextOf(box);
  seen.owner = GetWindow(box, GW_OWNER);
  for (HWND child : ChildrenOfClass(box, L"Static")) {
    if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
      const auto icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
      // System icons loaded with a null instance are shared, so equal handles mean the same icon.
      // The null test keeps two failed lookups from counting as a match.
      seen.stopIcon = icon && icon == LoadIconW(nullptr, IDI_HAND);
    } else {
      seen.texts.push_back(TextOf(child));
    }
  }
  seen.buttons = static_cast<int>(ChildrenOfClass(box, L"Button").size());
  return seen;
}

TEST_F(ModalLoopTest, ErrorBoxShowsCaptionTextStopIconAndOkWhileTimersTick) {
  RecordingListener listener;
  auto owner = MakeWindow(WindowKind::Ornament, Rect::FromSize(100, 100, 77, 150), listener);
  owner->Show(true);
  int ticks = 0, ticksWithBox = 0;
  std::optional<ErrorBoxSeen> seen;
  backend->StartTimer(kTickMs, [&] {
    ++ticks;
    HWND box = FindThreadWindow(L"#32770", L"Pinewink Player");
    if (box) ++ticksWithBox;
    // Answering on the third tick that sees the box proves that ticks go on while it is open. The
    // equality makes the inspection happen once.
    if (box && ticksWithBox == 3) {
      seen = Inspect(box);
      // Posted rather than sent, so the tick returns first and the box's own loop then handles the
      // OK.
      PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
    if (ticks > kWatchdogTicks && box) PostMessageW(box, WM_COMMAND, IDOK, 0);
  });

  backend->ShowErrorBox(owner.get(), L"Pinewink Player", L"Cannot open the file.");

  ASSERT_TRUE(seen.has_value()) << "the box was never seen by a timer tick";
  EXPECT_EQ(seen->caption, L"Pinewink Player");
  EXPECT_NE(std::find(seen->texts.begin(), seen->texts.end(), L"Cannot open the file."),
            seen->texts.end());
  EXPECT_TRUE(seen->stopIcon);
  EXPECT_EQ(seen->buttons, 1) << "OK only";
  EXPECT_EQ(seen->owner, Hwnd(*owner));
}

// Both lists are filled in step: index i in each describes the menu item at position i, separators
// included.
struct MenuSeen {
  std::vector<std::wstring> texts;
  std::vector<UINT> states;
};

MenuSeen InspectMenu(HWND menuWindow) {
  MenuSeen seen;
  // Asks the popup's window for the menu it displays; a null answer leaves both lists empty.
  const auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
  for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
    wchar_t text[128] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
    seen.texts.push_back(text);
    seen.states.push_back(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION));
  }
  return seen;
}

// As the checks below show, the flags are checked, enabled and separator in that order, and a
// shortcut is joined to its caption by a tab.
const std::vector<MenuEntry> kMenu = {
    {L"About", L"F1", false, true, false},      {L"", L"", false, true, true},
    {L"Play File", L"F5", false, true, false},  {L"Animation", L"", true, true, false},
    {L"Exit", L"Ctrl+F4", false, false, false},
};

struct MenuCase {
  const char* name;
  std::vector<WPARAM> keys;
  // An index into kMenu that counts the separator: Down twice goes from About (0) past the
  // separator (1) to Play File (2). Empty means dismissed.
  std::optional<int> chosen;
};

// Names the case in ctest's list instead of dumping its bytes.
void PrintTo(const MenuCase& c, std::ostream* os) {
  *os << c.name;
}

// Takes only the parameter interface, because RealWindowTest already brings the gtest fixture
// base.
class PopupMenuTest : public RealWindowTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(PopupMenuTest, ShowsTheEntriesAndReturnsTheChoiceWhileTimersTick) {
  RecordingListener listener;
  auto owner = MakeWindow(WindowKind::Ornament, Rect::FromSize(100, 100, 77, 150), listener);
  owner->Show(true);
  int ticks = 0, ticksWithMenu = 0;
  std::optional<MenuSeen> seen;
  backend->StartTimer(kTickMs, [&] {
    ++ticks;
    HWND menu = FindThreadWindow(L"#32768");
    if (menu && IsWindowVisible(menu)) ++ticksWithMenu;
    if (ticksWithMenu == 3) {
      seen = InspectMenu(menu);
      // All the keys are queued within one tick, and the menu's loop takes them in order after the
      // handler returns.
      for (WPARAM key : GetParam().keys) PostMessageW(menu, WM_KEYDOWN, key, 0);
    }
    if (ticks > kWatchdogTicks) EndMenu();
  });

  const std::optional<int> chosen = backend->TrackPopupMenu(owner.get(), kMenu, Point{120, 130});

  EXPECT_EQ(chosen, GetParam().chosen);
  ASSERT_TRUE(seen.has_value()) << "the menu was never seen by a timer tick";
  EXPECT_EQ(seen->texts, (std::vector<std::wstring>{L"About\tF1", L"", L"Play File\tF5",
                                                    L"Animation", L"Exit\tCtrl+F4"}));
  ASSERT_EQ(seen->states.size(), 5u);
  EXPECT_TRUE(seen->states[1] & MF_SEPARATOR);
  EXPECT_TRUE(seen->states[3] & MF_CHECKED);
  EXPECT_FALSE(seen->states[2] & MF_CHECKED);
  EXPECT_TRUE(seen->states[4] & MF_GRAYED);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, PopupMenuTest,
    ::testing::Values(MenuCase{"FirstEntry", {VK_DOWN, VK_RETURN}, 0},
                      MenuCase{"PastTheSeparator", {VK_DOWN, VK_DOWN, VK_RETURN}, 2},
                      MenuCase{"Dismissed", {VK_ESCAPE}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The casts keep the low 16 bits, so a negative coordinate survives packing: -30 becomes 0xFFE2,
// which reads back as -30 when taken as signed.
LPARAM ClientPoint(int x, int y) {
  return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

TEST_F(ModalLoopTest, DragReportsScreenPointsAndTheReleaseWhileTimersTick) {
  RecordingListener listener;
  auto window = MakeWindow(WindowKind::Ornament, Rect::FromSize(100, 100, 77, 150), listener);
  window->Show(true);
  // Drops whatever creating and showing the window recorded, so the exact comparison at the end
  // sees the drag's events alone.
  listener.events.clear();
  const HWND hwnd = Hwnd(*window);
  int ticks = 0;
  // The pointer's path, one step per tick: two moves (one left of and above the window), then
  // the release.
  backend->StartTimer(kTickMs, [&] {
    ++ticks;
    if (ticks == 2) PostMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(10, 10));
    if (ticks == 4) PostMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(-30, -5));
    if (ticks == 6 || ticks > kWatchdogTicks)
      PostMessageW(hwnd, WM_LBUTTONUP, 0, ClientPoint(-29, -4));
  });
  std::vector<Point> moves;

  const std::optional<Point> released =
      window->TrackLeftButtonDrag([&](Point p) { moves.push_back(p); });

  // The client area starts at the window's corner (100,100), so the release at client (-29,-4) is
  // screen (71,96), and the move to (-30,-5) is (70,95).
  EXPECT_EQ(released, (Point{71, 96}));
  EXPECT_EQ(moves, (std::vector<Point>{{110, 110}, {70, 95}}));
  EXPECT_GE(ticks, 6);
  EXPECT_EQ(listener.events, std::vector<std::string>{"up L -29,-4 @71,96"})
      << "moves go to the drag, the release is dispatched too";
  EXPECT_EQ(GetCapture(), nullptr);
}

// Real input, as the system delivers it: the press on the window starts the drag, and the
// capture brings every move to the window even far outside it.
class DraggingListener : public WindowListener {
 public:
  // Must be set before a press can arrive, as OnMouseDown uses it unchecked.
  WindowPeer* peer = nullptr;
  std::vector<Point> moves;
  std::optional<Point> released;
  bool dragged = false;
  void OnMouseDown(TMouseButton button, TShiftState, Point, Point) override {
    if (button != TMouseButton::mbLeft) return;
    // Blocks here until the drag ends, so dragged turns true only once released and moves are
    // final.
    released = peer->TrackLeftButtonDrag([this](Point p) { moves.push_back(p); });
    dragged = true;
  }
};

// The coordinates count only with MOUSEEVENTF_ABSOLUTE; button events act where the pointer
// already is. On a screen 1920 wide, x = 120 gives (7864320 + 32768) / 1920 = 4113, and 4113 *
// 1920 / 65536 falls back in pixel 120.
void SendMouse(DWORD flags, int x = 0, int y = 0) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  if (flags & MOUSEEVENTF_ABSOLUTE) {
    // Absolute input is on a 0..65535 scale across the screen; aim at the pixel's centre.
    input.mi.dx = static_cast<LONG>((x * 65536LL + 32768) / GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = static_cast<LONG>((y * 65536LL + 32768) / GetSystemMetrics(SM_CYSCREEN));
  }
  SendInput(1, &input, sizeof input);
}

// Allows one pixel on each axis for rounding in the absolute scale.
bool Near(Point a, Point b) {
  return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
}

TEST_F(ModalLoopTest, RealPressAndMovesOutsideTheWindowDriveTheDrag) {
  DraggingListener listener;
  auto window = MakeWindow(WindowKind::Ornament, Rect::FromSize(100, 100, 77, 150), listener);
  listener.peer = window.get();
  // Keeps ordinary windows from covering the point where the press must land.
  window->SetTopMost(true);
  window->Show(true);
  int ticks = 0;
  constexpr DWORD kMove = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  backend->StartTimer(kTickMs, [&] {
    ++ticks;
    // The pointer has to be over the window before the press at tick 4. That press enters the drag
    // from OnMouseDown, so the later steps run inside the drag's own loop.
    if (ticks == 2) SendMouse(kMove, 120, 130);
    if (ticks == 4) SendMouse(MOUSEEVENTF_LEFTDOWN);
    if (ticks == 6) SendMouse(kMove, 400, 300);
    if (ticks == 8) SendMouse(kMove, 410, 320);
    if (ticks == 10 || ticks == kWatchdogTicks) SendMouse(MOUSEEVENTF_LEFTUP);
  });

  ASSERT_TRUE(PumpUntil([&] { return listener.dragged; }));

  ASSERT_TRUE(listener.released.has_value());
  EXPECT_TRUE(Near(*listener.released, Point{410, 320}))
      << listener.released->x << "," << listener.released->y;
  ASSERT_FALSE(listener.moves.empty());
  EXPECT_TRUE(Near(listener.moves.back(), Point{410, 320}));
  EXPECT_GE(ticks, 10) << "the timer went on ticking during the drag";
}

TEST_F(ModalLoopTest, DragEndsWithNothingWhenTheCaptureIsLost) {
  RecordingListener listener;
  auto window = MakeWindow(WindowKind::Ornament, Rect::FromSize(100, 100, 77, 150), listener);
  window->Show(true);
  int ticks = 0;
  backend->StartTimer(kTickMs, [&] {
    // Takes the capture away from within the drag's loop with no button-up sent, so the drag has
    // no release point to return.
    if (++ticks == 3) ReleaseCapture();
  });
  EXPECT_EQ(window->TrackLeftButtonDrag([](Point) {}), std::nullopt);
  EXPECT_GE(ticks, 3);
}

TEST_F(ModalLoopTest, QuitDuringADragEndsItAndReachesTheOuterLoop) {
  RecordingListener listener;
  auto window = MakeWindow(WindowKind::Ornament, Rect::FromSize(100, 100, 77, 150), listener);
  window->Show(true);
  int ticks = 0;
  backend->StartTimer(kTickMs, [&] {
    if (++ticks == 2) backend->QuitMessageLoop();
  });
  EXPECT_EQ(window->TrackLeftButtonDrag([](Point) {}), std::nullopt);
  MSG quit;
  // Looks for the quit message alone, which the drag must leave for its caller; removing it also
  // keeps it from ending a later loop on this thread.
  EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
      << "the outer loop must still see the quit";
}

}  // namespace
}  // namespace forms::win32::test
