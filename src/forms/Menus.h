// Popup menus.  Items are components of the menu's owner form, listed in the menu in order.
#pragma once

#include <string>
#include <vector>

#include "forms/Component.h"
#include "forms/Types.h"

namespace forms {

// The shortcut's name as menus show it: "F5", "Ctrl+F4", "Shift+A"...
std::wstring ShortCutToText(TShortCut shortcut);
TShortCut ShortCut(int virtualKey, TShiftState shift);

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* owner);

  const std::wstring& Caption() const { return caption_; }
  void SetCaption(const std::wstring& caption) { caption_ = caption; }  // "-": a separator
  bool IsSeparator() const { return caption_ == L"-"; }
  bool Checked() const { return checked_; }
  void SetChecked(bool checked) { checked_ = checked; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  TShortCut ShortCut() const { return shortcut_; }
  void SetShortCut(TShortCut shortcut) { shortcut_ = shortcut; }

  void Click();  // runs OnClick
  TNotifyEvent OnClick;

 private:
  std::wstring caption_;
  bool checked_ = false;
  bool enabled_ = true;
  TShortCut shortcut_ = 0;
};

class TForm;

class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* owner);

  void Add(TMenuItem* item) { items_.push_back(item); }
  const std::vector<TMenuItem*>& Items() const { return items_; }

  // Shows the menu at the screen point (top-left corner there) and runs the chosen item.
  void Popup(int x, int y);
  // Runs the enabled item whose shortcut this is; false when none matches.
  bool IsShortCut(int virtualKey, TShiftState shift);

 private:
  TForm* OwnerForm() const;
  std::vector<TMenuItem*> items_;
};

}  // namespace forms
