// A plain Win32 program for proving the end-to-end harness without the form layer.
//
// Its window (class "PinewinkE2ERaw") is a top-most, borderless popup shaped as a "T" (two
// rectangles), owned by a hidden window, so it gets no taskbar button.  What happened to it is
// written into its title, "clicks=N dblclicks=N rclicks=N keys=N tones=N", so a test can read it
// back:
//   - a left-button drag moves the window; a click also activates it, so that keys reach it;
//   - WM_APP+1 shows a second, ordinary window (it would get a taskbar button); WM_APP+2 hides it;
//   - WM_APP+3 plays a tone of wParam Hz for lParam ms through waveOut;
//   - WM_APP+5 shows the second window, 130x70 and purple (90, 40, 160) inside, with its top-left
//     corner at (wParam, lParam), at the top of the ordinary windows and active, as when the user
//     turns to this program;
//   - WM_APP+6 moves the "T" to (wParam, lParam) and to the top of the top-most band, without
//     activating it.
#include <windows.h>

#include <cstdio>
#include <thread>

#include "tone.h"

namespace {

constexpr wchar_t kMainClass[] = L"PinewinkE2ERaw";
constexpr wchar_t kOwnerClass[] = L"PinewinkE2ERawOwner";
constexpr wchar_t kSecondClass[] = L"PinewinkE2ERawSecond";
constexpr UINT kShowSecond = WM_APP + 1;
constexpr UINT kHideSecond = WM_APP + 2;
constexpr UINT kPlayTone = WM_APP + 3;
constexpr UINT kToneDone = WM_APP + 4;
constexpr UINT kRaiseSecond = WM_APP + 5;
constexpr UINT kRaiseMain = WM_APP + 6;

struct State {
  int clicks = 0;
  int doubleClicks = 0;
  int rightClicks = 0;
  int keys = 0;
  int tones = 0;
  bool dragging = false;
  POINT dragStart{};   // pointer, screen
  RECT windowStart{};  // window, screen
  HWND second = nullptr;
  std::thread player;
};
State state;

void UpdateTitle(HWND window) {
  wchar_t title[128];
  std::swprintf(title, 128, L"clicks=%d dblclicks=%d rclicks=%d keys=%d tones=%d", state.clicks,
                state.doubleClicks, state.rightClicks, state.keys, state.tones);
  SetWindowTextW(window, title);
}

void ApplyTShape(HWND window) {
  HRGN top = CreateRectRgn(0, 0, 200, 60);
  HRGN stem = CreateRectRgn(50, 60, 150, 120);
  CombineRgn(top, top, stem, RGN_OR);
  DeleteObject(stem);
  SetWindowRgn(window, top, TRUE);  // the window owns the region from here on
}

void StartTone(HWND window, int hz, int ms) {
  if (state.player.joinable()) state.player.join();
  state.player = std::thread([window, hz, ms] {
    bool played = rawapp::PlayTone(hz, ms);
    PostMessageW(window, kToneDone, played ? 1 : 0, 0);
  });
}

void Paint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
  RECT all{0, 0, 200, 120};
  FillRect(dc, &all, green);
  DeleteObject(green);
  EndPaint(window, &paint);
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_LBUTTONDOWN:
      ++state.clicks;
      SetForegroundWindow(window);
      UpdateTitle(window);
      state.dragging = true;
      GetCursorPos(&state.dragStart);
      GetWindowRect(window, &state.windowStart);
      SetCapture(window);
      return 0;
    case WM_MOUSEMOVE:
      if (state.dragging) {
        POINT now;
        GetCursorPos(&now);
        SetWindowPos(window, nullptr, state.windowStart.left + now.x - state.dragStart.x,
                     state.windowStart.top + now.y - state.dragStart.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    case WM_LBUTTONUP:
      state.dragging = false;
      ReleaseCapture();
      return 0;
    case WM_LBUTTONDBLCLK:
      ++state.doubleClicks;
      UpdateTitle(window);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) {
        ++state.keys;
        UpdateTitle(window);
      }
      return 0;
    case WM_RBUTTONUP:
      ++state.rightClicks;
      UpdateTitle(window);
      return 0;
    case kShowSecond:
      ShowWindow(state.second, SW_SHOWNOACTIVATE);
      return 0;
    case kHideSecond:
      ShowWindow(state.second, SW_HIDE);
      return 0;
    case kRaiseSecond:
      SetWindowPos(state.second, HWND_TOP, static_cast<int>(wParam), static_cast<int>(lParam), 130,
                   70, SWP_SHOWWINDOW);
      SetForegroundWindow(state.second);
      return 0;
    case kRaiseMain:
      SetWindowPos(window, HWND_TOPMOST, static_cast<int>(wParam), static_cast<int>(lParam), 0, 0,
                   SWP_NOSIZE | SWP_NOACTIVATE);
      return 0;
    case kPlayTone:
      StartTone(window, static_cast<int>(wParam), static_cast<int>(lParam));
      return 0;
    case kToneDone:
      if (wParam) ++state.tones;
      UpdateTitle(window);
      return 0;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void Register(const wchar_t* name, WNDPROC proc, UINT style,
              HBRUSH background = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)) {
  WNDCLASSW windowClass{};
  windowClass.style = style;
  windowClass.lpfnWndProc = proc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = background;
  windowClass.lpszClassName = name;
  RegisterClassW(&windowClass);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  Register(kMainClass, MainProc, CS_DBLCLKS);
  Register(kOwnerClass, DefWindowProcW, 0);
  Register(kSecondClass, DefWindowProcW, 0, CreateSolidBrush(RGB(90, 40, 160)));

  HWND owner = CreateWindowExW(0, kOwnerClass, L"E2E Raw Owner", WS_OVERLAPPED, 0, 0, 1, 1, nullptr,
                               nullptr, instance, nullptr);
  state.second = CreateWindowExW(0, kSecondClass, L"E2E Raw Second", WS_OVERLAPPEDWINDOW, 300, 300,
                                 240, 160, nullptr, nullptr, instance, nullptr);
  HWND window = CreateWindowExW(WS_EX_TOPMOST, kMainClass, L"", WS_POPUP, 100, 100, 200, 120, owner,
                                nullptr, instance, nullptr);
  if (!owner || !state.second || !window) return 1;
  ApplyTShape(window);
  UpdateTitle(window);
  ShowWindow(window, SW_SHOWNOACTIVATE);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (state.player.joinable()) state.player.join();
  DestroyWindow(state.second);
  DestroyWindow(owner);
  return 0;
}
