// Runs inside the program under test: a call-window-procedure hook that, when the probe's own
// message reaches the thread of an open popup menu, reads that menu's items and sends them as
// text to the probe's sink window (WM_COPYDATA).  Another process cannot read a menu (its handle is
// only valid in the program), so the reading has to happen here.
#include <windows.h>

#include <string>

#include "hook_probe.h"

namespace {

constexpr wchar_t kSinkClass[] = L"PinewinkMenuProbeSink";

std::wstring DescribeMenu(HMENU menu) {
  std::wstring text;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    wchar_t caption[256] = L"";
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
    item.dwTypeData = caption;
    item.cch = 255;
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item)) continue;
    std::wstring whole = (item.fType & MFT_SEPARATOR) ? L"" : caption;
    std::wstring shortcut;
    if (size_t tab = whole.find(L'\t'); tab != std::wstring::npos) {
      shortcut = whole.substr(tab + 1);
      whole = whole.substr(0, tab);
    }
    text += L"separator=" + std::to_wstring((item.fType & MFT_SEPARATOR) ? 1 : 0) + L" checked=" +
            std::to_wstring((item.fState & MFS_CHECKED) ? 1 : 0) + L" tab=" +
            std::to_wstring(shortcut.empty() ? 0 : 1) + L" shortcut=" + shortcut + L" caption=" +
            whole + L"\n";
  }
  return text;
}

void Report() {
  HWND menuWindow = FindWindowW(L"#32768", nullptr);
  if (!menuWindow) return;
  const auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
  hook_probe::Answer(kSinkClass, menu ? DescribeMenu(menu) : L"error=no menu behind the window\n");
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    MenuProbeHook(int code, WPARAM wParam, LPARAM lParam) {
  // The DLL may stay loaded after an earlier probe: only a probe's message asks for a report.
  static const UINT probeMessage = RegisterWindowMessageW(L"PinewinkMenuProbe");
  const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && call->message == probeMessage) Report();
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
