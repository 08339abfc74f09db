/*
 * Turns a popup menu's items into plain entries for the platform to show, then runs the one
 * chosen; a key press can also run an item directly. Both ways end in TMenuItem::Click and pass
 * over separators and disabled items. Shortcuts pack key and modifiers into one TShortCut, so
 * matching is a plain comparison.
 */
#include "forms/Menus.h"

#include "forms/Application.h"
#include "forms/Form.h"

namespace forms {

namespace {

std::wstring KeyName(int vk) {
  if (vk >= vkF1 && vk <= vkF24) return L"F" + std::to_wstring(vk - vkF1 + 1);
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return std::wstring(1, wchar_t(vk));
  switch (vk) {
    case vkBack:
      return L"BkSp";
    case vkTab:
      return L"Tab";
    case vkReturn:
      return L"Enter";
    case vkEscape:
      return L"Esc";
    case vkSpace:
      return L"Space";
    case vkInsert:
      return L"Ins";
    case vkDelete:
      return L"Del";
    default:
      return L"";
  }
}

}  // namespace

// 0x4073 gives "Ctrl+F4": the low byte 0x73 is vkF4, and 0x73 - 0x70 + 1 = 4. A key without a name
// gives an empty text, even with modifiers.
std::wstring ShortCutToText(TShortCut shortcut) {
  std::wstring key = KeyName(shortcut & 0xFF);
  if (key.empty()) return L"";
  std::wstring text;
  if (shortcut & scShift) text += L"Shift+";
  if (shortcut & scCtrl) text += L"Ctrl+";
  if (shortcut & scAlt) text += L"Alt+";
  return text + key;
}

TShortCut ShortCut(int virtualKey, TShiftState shift) {
  // The mask keeps the key code out of the modifier bits.
  TShortCut value = static_cast<TShortCut>(virtualKey & 0xFF);
  if (shift.Shift) value |= scShift;
  if (shift.Ctrl) value |= scCtrl;
  if (shift.Alt) value |= scAlt;
  return value;
}

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner) {}

TForm* TPopupMenu::OwnerForm() const {
  return dynamic_cast<TForm*>(Owner());
}

void TPopupMenu::Popup(int x, int y) {
  std::vector<MenuEntry> entries;
  for (const TMenuItem* item : items_) {
    MenuEntry entry;
    entry.separator = item->IsSeparator();
    if (!entry.separator) {
      entry.caption = item->Caption();
      entry.shortcut = ShortCutToText(item->ShortCut());
      entry.checked = item->Checked();
      entry.enabled = item->Enabled();
    }
    // Separators get an entry too, so the index the platform returns also fits items_.
    entries.push_back(entry);
  }
  TForm* form = OwnerForm();
  WindowPeer* owner = form ? &form->Peer() : nullptr;
  std::optional<int> chosen = Application->Platform().TrackPopupMenu(owner, entries, {x, y});
  if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(items_.size())) return;
  TMenuItem* item = items_[*chosen];
  if (!item->IsSeparator() && item->Enabled()) item->Click();
}

bool TPopupMenu::IsShortCut(int virtualKey, TShiftState shift) {
  const TShortCut pressed = ShortCut(virtualKey, shift);
  for (TMenuItem* item : items_) {
    // 0 means no shortcut. A disabled match is passed over, so a later enabled item with the same
    // shortcut still runs.
    if (item->ShortCut() != 0 && item->ShortCut() == pressed && item->Enabled() &&
        !item->IsSeparator()) {
      item->Click();
      return true;
    }
  }
  return false;
}

}  // namespace forms
