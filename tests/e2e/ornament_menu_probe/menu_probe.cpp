// ornament_menu_probe: prints the items of the popup menu that is open on the screen, one line an
// item ("separator=0 checked=1 tab=1 shortcut=F5 caption=Play File"), by planting
// ornament_menu_hook.dll on the menu's thread.  Exit status 0 with the items, 1 with "error=...".
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr wchar_t kSinkClass[] = L"PinewinkMenuProbeSink";
std::wstring answer;

LRESULT CALLBACK SinkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    answer.assign(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
    if (!answer.empty() && answer.back() == L'\0') answer.pop_back();
    return TRUE;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

int Fail(const char* why) {
  std::printf("error=%s (%lu)\n", why, GetLastError());
  return 1;
}

}  // namespace

int main() {
  HWND menuWindow = nullptr;
  for (int i = 0; i < 100 && !menuWindow; ++i) {
    menuWindow = FindWindowW(L"#32768", nullptr);
    if (menuWindow && !IsWindowVisible(menuWindow)) menuWindow = nullptr;
    if (!menuWindow) Sleep(50);
  }
  if (!menuWindow) return Fail("no open menu");

  WNDCLASSEXW sinkClass{};
  sinkClass.cbSize = sizeof sinkClass;
  sinkClass.lpfnWndProc = SinkProc;
  sinkClass.hInstance = GetModuleHandleW(nullptr);
  sinkClass.lpszClassName = kSinkClass;
  RegisterClassExW(&sinkClass);
  HWND sink = CreateWindowExW(0, kSinkClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              sinkClass.hInstance, nullptr);
  if (!sink) return Fail("cannot create the sink window");

  wchar_t here[MAX_PATH];
  GetModuleFileNameW(nullptr, here, MAX_PATH);
  std::wstring dllPath(here);
  dllPath = dllPath.substr(0, dllPath.find_last_of(L"\\/") + 1) + L"ornament_menu_hook.dll";
  HMODULE dll = LoadLibraryW(dllPath.c_str());
  if (!dll) return Fail("cannot load ornament_menu_hook.dll");
  // Through void*: FARPROC and HOOKPROC are unrelated function types to the compiler.
  auto hookProc =
      reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(dll, "MenuProbeHook")));
  if (!hookProc) return Fail("the hook DLL has no MenuProbeHook");

  const DWORD thread = GetWindowThreadProcessId(menuWindow, nullptr);
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, hookProc, dll, thread);
  if (!hook) return Fail("SetWindowsHookEx failed");
  // A sent message runs the hook on the menu's thread; its report arrives (sent to us) while
  // this call waits, which is when a waiting thread handles messages sent to it.
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(menuWindow, RegisterWindowMessageW(L"PinewinkMenuProbe"), 0, 0, SMTO_NORMAL,
                      5000, &ignored);
  for (int i = 0; i < 50 && answer.empty(); ++i) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    if (answer.empty()) Sleep(20);
  }
  UnhookWindowsHookEx(hook);
  if (answer.empty()) return Fail("the hook did not answer");
  std::fputws(answer.c_str(), stdout);
  return 0;
}
