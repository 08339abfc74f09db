/*
 * Fetches a text from inside another program's GUI thread. AskThroughHook creates a message-only
 * sink window, hooks the target's thread and sends it a registered message; Answer, called from
 * the hook, finds the sink by class and sends the text back. SinkProc stores it in the shared
 * answer, which AskThroughHook then prints. The sink must exist before the message goes out, since
 * Answer drops its text when it finds none.
 */
#include "hook_probe.h"

#include <cstdio>

namespace hook_probe {

namespace {

std::wstring answer;

LRESULT CALLBACK SinkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    // The received block is valid only during this message, so it is copied. cbData counts bytes:
    // "OK" arrives as 6, giving 3 characters, and the terminator is removed next.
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

int AskThroughHook(HWND target, const wchar_t* hookDll, const char* hookExport,
                   const wchar_t* sinkClass, const wchar_t* probeMessage) {
  WNDCLASSEXW sinkWindowClass{};
  sinkWindowClass.cbSize = sizeof sinkWindowClass;
  sinkWindowClass.lpfnWndProc = SinkProc;
  sinkWindowClass.hInstance = GetModuleHandleW(nullptr);
  sinkWindowClass.lpszClassName = sinkClass;
  RegisterClassExW(&sinkWindowClass);
  HWND sink = CreateWindowExW(0, sinkClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              sinkWindowClass.hInstance, nullptr);
  if (!sink) return Fail("cannot create the sink window");

  wchar_t here[MAX_PATH];
  GetModuleFileNameW(nullptr, here, MAX_PATH);
  std::wstring dllPath(here);
  dllPath = dllPath.substr(0, dllPath.find_last_of(L"\\/") + 1) + hookDll;
  HMODULE dll = LoadLibraryW(dllPath.c_str());
  if (!dll) return Fail("cannot load the hook DLL");
  // Through void*: FARPROC and HOOKPROC are unrelated function types to the compiler.
  auto hookProc =
      reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(dll, hookExport)));
  if (!hookProc) return Fail("the hook DLL lacks its hook procedure");

  const DWORD thread = GetWindowThreadProcessId(target, nullptr);
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, hookProc, dll, thread);
  if (!hook) return Fail("SetWindowsHookEx failed");
  // A sent message runs the hook on the target's thread; its answer arrives (sent to us) while
  // this call waits, which is when a waiting thread handles messages sent to it.
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(target, RegisterWindowMessageW(probeMessage), 0, 0, SMTO_NORMAL, 5000,
                      &ignored);
  // Allows up to 50 rounds of 20 ms, about a second, for a late answer; PeekMessageW also delivers
  // sent messages. An empty text counts as no answer.
  for (int i = 0; i < 50 && answer.empty(); ++i) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    if (answer.empty()) Sleep(20);
  }
  // Removed before the result is judged, so neither outcome leaves the hook planted.
  UnhookWindowsHookEx(hook);
  if (answer.empty()) return Fail("the hook did not answer");
  std::fputws(answer.c_str(), stdout);
  return 0;
}

void Answer(const wchar_t* sinkClass, const std::wstring& text) {
  HWND sink = FindWindowExW(HWND_MESSAGE, nullptr, sinkClass, nullptr);
  if (!sink) return;
  COPYDATASTRUCT data{};
  data.cbData = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
  data.lpData = const_cast<wchar_t*>(text.c_str());
  // Sending blocks until SinkProc has returned, which keeps the text's buffer alive while it is
  // read.
  SendMessageW(sink, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

}  // namespace hook_probe
