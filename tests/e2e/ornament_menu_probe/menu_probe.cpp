// ornament_menu_probe: prints the items of the popup menu that is open on the screen, one line an
// item ("separator=0 checked=1 tab=1 shortcut=F5 caption=Play File"), by planting
// ornament_menu_hook.dll on the menu's thread.  Exit status 0 with the items, 1 with "error=...".
#include <windows.h>

#include <cstdio>

#include "hook_probe.h"

int main() {
  HWND menuWindow = nullptr;
  for (int i = 0; i < 100 && !menuWindow; ++i) {
    menuWindow = FindWindowW(L"#32768", nullptr);
    if (menuWindow && !IsWindowVisible(menuWindow)) menuWindow = nullptr;
    if (!menuWindow) Sleep(50);
  }
  if (!menuWindow) {
    std::printf("error=no open menu\n");
    return 1;
  }
  return hook_probe::AskThroughHook(menuWindow, L"ornament_menu_hook.dll", "MenuProbeHook",
                                    L"PinewinkMenuProbeSink", L"PinewinkMenuProbe");
}
