#include "forms/win32/PopupMenu.h"

#include <string>

#include "forms/win32/GdiHandles.h"

namespace forms::win32 {

namespace {

// Command ids are the entry's index plus one: TrackPopupMenu reports "nothing chosen" as 0.
constexpr UINT_PTR CommandOf(size_t index) {
  return static_cast<UINT_PTR>(index) + 1;
}

UniqueMenu BuildMenu(const std::vector<MenuEntry>& entries) {
  UniqueMenu menu(CreatePopupMenu());
  if (!menu) return menu;
  for (size_t i = 0; i < entries.size(); ++i) {
    const MenuEntry& entry = entries[i];
    if (entry.separator) {
      AppendMenuW(menu.Get(), MF_SEPARATOR, 0, nullptr);
      continue;
    }
    // The tab makes the menu right-align the shortcut in a column of its own.
    std::wstring text = entry.caption;
    if (!entry.shortcut.empty()) text += L"\t" + entry.shortcut;
    UINT flags = MF_STRING;
    if (entry.checked) flags |= MF_CHECKED;
    if (!entry.enabled) flags |= MF_GRAYED;
    AppendMenuW(menu.Get(), flags, CommandOf(i), text.c_str());
  }
  return menu;
}

}  // namespace

std::optional<int> ShowPopupMenu(HWND owner, const std::vector<MenuEntry>& entries, Point screen) {
  UniqueMenu menu = BuildMenu(entries);
  if (!menu) return std::nullopt;
  SetForegroundWindow(owner);
  const UINT flags = TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY;
  const BOOL command = TrackPopupMenu(menu.Get(), flags, screen.x, screen.y, 0, owner, nullptr);
  // A message after the menu lets the owner's next real input through at once (the known quirk
  // of menus shown from a window that was not in the foreground).
  PostMessageW(owner, WM_NULL, 0, 0);
  if (command <= 0 || static_cast<size_t>(command) > entries.size()) return std::nullopt;
  return command - 1;
}

}  // namespace forms::win32
