// Runs inside the program under test: a call-window-procedure hook that, when the probe's own
// message reaches the window, answers with what the program's thread and window are to the
// display's scale, as "key=value" lines sent to the probe's sink window (WM_COPYDATA).  The DPI
// functions are looked up by name: they are not there before Windows 10 (nor in every Wine).
#include <windows.h>

#include <string>

#include "hook_probe.h"

namespace {

constexpr wchar_t kSinkClass[] = L"PinewinkDpiProbeSink";

using DpiContext = HANDLE;
using GetThreadContextFn = DpiContext(WINAPI*)();
using GetWindowContextFn = DpiContext(WINAPI*)(HWND);
using AwarenessFn = int(WINAPI*)(DpiContext);
using DpiForWindowFn = UINT(WINAPI*)(HWND);


template <typename Fn>
Fn Lookup(HMODULE module, const char* name) {
  // Through void*: FARPROC and the function's own type are unrelated to the compiler.
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Where a loaded comctl32 lies: Common Controls 6 is the one of the side-by-side assembly
// (...\winsxs\x86_microsoft.windows.common-controls_6595b64144ccf1df_6.0...), the one in
// system32 is version 5.  Its version number says nothing under Wine: both report 5.81.
std::wstring ModulePath(HMODULE module) {
  wchar_t path[MAX_PATH] = L"";
  GetModuleFileNameW(module, path, MAX_PATH);
  return path;
}

std::wstring Describe(HWND window) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  auto threadContext = Lookup<GetThreadContextFn>(user32, "GetThreadDpiAwarenessContext");
  auto windowContext = Lookup<GetWindowContextFn>(user32, "GetWindowDpiAwarenessContext");
  auto awareness = Lookup<AwarenessFn>(user32, "GetAwarenessFromDpiAwarenessContext");
  auto dpiForWindow = Lookup<DpiForWindowFn>(user32, "GetDpiForWindow");
  std::wstring text;
  if (threadContext && windowContext && awareness) {
    // 0 unaware, 1 the system's scale, 2 per monitor.
    text += L"thread_awareness=" + std::to_wstring(awareness(threadContext())) + L"\n";
    text += L"window_awareness=" + std::to_wstring(awareness(windowContext(window))) + L"\n";
  } else {
    text += L"thread_awareness=none\nwindow_awareness=none\n";
  }
  text += L"window_dpi=" + (dpiForWindow ? std::to_wstring(dpiForWindow(window)) : L"none") + L"\n";
  HDC screen = GetDC(nullptr);
  text += L"screen_logpixels=" + std::to_wstring(GetDeviceCaps(screen, LOGPIXELSX)) + L"\n";
  ReleaseDC(nullptr, screen);
  // The comctl32 the program already has (its dialogs load it), and the one its activation
  // context gives to whatever loads it by name.
  HMODULE loaded = GetModuleHandleW(L"comctl32.dll");
  text += L"comctl32_loaded=" + (loaded ? ModulePath(loaded) : L"none") + L"\n";
  HMODULE named = LoadLibraryW(L"comctl32.dll");
  text += L"comctl32_by_name=" + (named ? ModulePath(named) : L"none") + L"\n";
  if (named) FreeLibrary(named);
  return text;
}

void Report(HWND window) {
  hook_probe::Answer(kSinkClass, Describe(window));
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    DpiProbeHook(int code, WPARAM wParam, LPARAM lParam) {
  // The DLL may stay loaded after an earlier probe: only a probe's message asks for a report.
  static const UINT probeMessage = RegisterWindowMessageW(L"PinewinkDpiProbe");
  const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && call->message == probeMessage) Report(call->hwnd);
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
