// dpi_probe HWND: prints, as "key=value" lines, how the program that owns the window (a handle,
// decimal or 0x hex) stands to the display's scale, read from inside it by dpi_probe_hook.dll:
// thread_awareness, window_awareness (0 unaware, 1 system, 2 per monitor, "none" without the
// functions), window_dpi, screen_logpixels, comctl32_loaded (the path of the comctl32 the program
// has loaded, or "none") and comctl32_by_name (the one it gets when it loads one by name).
// Exit status 0 with the lines, 1 with "error=...".
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "hook_probe.h"

int main(int argc, char** argv) {
  HWND target = argc == 2 ? reinterpret_cast<HWND>(static_cast<ULONG_PTR>(
                                std::strtoull(argv[1], nullptr, 0)))
                          : nullptr;
  if (!target || !IsWindow(target)) {
    std::printf("error=usage: dpi_probe HWND, the handle of one of the program's windows\n");
    return 1;
  }
  return hook_probe::AskThroughHook(target, L"dpi_probe_hook.dll", "DpiProbeHook",
                                    L"PinewinkDpiProbeSink", L"PinewinkDpiProbe");
}
