// dpi_probe HWND: prints, as "key=value" lines, how the program that owns the window (a handle,
// decimal or 0x hex) stands to the display's scale, read from inside it by dpi_probe_hook.dll:
// thread_awareness, window_awareness (0 unaware, 1 system, 2 per monitor, "none" without the
// functions), window_dpi, screen_logpixels, comctl32_loaded (the path of the comctl32 the program
// has loaded, or "none") and comctl32_by_name (the one it gets when it loads one by name).  Exit status 0 with the lines, 1 with "error=...".
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr wchar_t kSinkClass[] = L"PinewinkDpiProbeSink";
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

int main(int argc, char** argv) {
  if (argc != 2) return Fail("usage: dpi_probe HWND");
  HWND target = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(std::strtoull(argv[1], nullptr, 0)));
  if (!IsWindow(target)) return Fail("no such window");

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
  dllPath = dllPath.substr(0, dllPath.find_last_of(L"\\/") + 1) + L"dpi_probe_hook.dll";
  HMODULE dll = LoadLibraryW(dllPath.c_str());
  if (!dll) return Fail("cannot load dpi_probe_hook.dll");
  auto hookProc =
      reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(dll, "DpiProbeHook")));
  if (!hookProc) return Fail("the hook DLL has no DpiProbeHook");

  const DWORD thread = GetWindowThreadProcessId(target, nullptr);
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, hookProc, dll, thread);
  if (!hook) return Fail("SetWindowsHookEx failed");
  // The report arrives (sent to us) while this call waits.
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(target, RegisterWindowMessageW(L"PinewinkDpiProbe"), 0, 0, SMTO_NORMAL, 5000,
                      &ignored);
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
