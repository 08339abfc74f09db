// What the driver can tell about top-level windows of any process under the same wineserver.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace wdriver {

struct WindowQuery {
  std::optional<std::wstring> title;      // exact
  std::optional<std::wstring> className;  // exact
  std::optional<DWORD> processId;
  bool visibleOnly = false;
};

std::vector<HWND> TopLevelWindows();
std::vector<HWND> WindowsOfProcess(DWORD processId);
HWND FindWindowMatching(const WindowQuery& query);

// The rule by which the shell gives a window a taskbar button: a visible window that is unowned
// and not a tool window, or one that asks for a button with WS_EX_APPWINDOW.
bool WouldHaveTaskbarButton(HWND window);

std::wstring TitleOf(HWND window);  // without sending a message to a possibly busy window
std::wstring ClassOf(HWND window);

// Prints every fact the tests ask about, one key per line ("exists=0" for a handle that is gone).
void PrintWindowFacts(HWND window);
// Prints one line "window=HWND key=value ... title=TITLE" (the title last: it may hold spaces).
void PrintWindowSummary(HWND window);

}  // namespace wdriver
