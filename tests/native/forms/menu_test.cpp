/*
 * Checks how shortcut values turn into text, and how a form's popup menu reacts to the mouse and
 * to shortcut keys. The menu form gives its client area a popup menu, and each item's handler
 * stores its caption in one string, which the tests read to see which item ran.
 */
#include <gtest/gtest.h>

#include "SimApp.h"
#include "forms/Control.h"
#include "forms/Form.h"
#include "forms/Menus.h"

namespace {

// The low byte is the key code and higher bits are modifiers: 16499 is 0x4073, Ctrl (0x4000) with
// F4 (0x73), and 0x2039 is Shift (0x2000) with the 9 key (0x39).
TEST(ShortCutText, NamesKeysAndModifiers) {
  struct Case {
    forms::TShortCut value;
    const wchar_t* text;
  } cases[] = {{112, L"F1"},        {116, L"F5"},  {117, L"F6"},         {119, L"F8"},
               {16499, L"Ctrl+F4"}, {135, L"F24"}, {8, L"BkSp"},         {9, L"Tab"},
               {13, L"Enter"},      {27, L"Esc"},  {32, L"Space"},       {45, L"Ins"},
               {46, L"Del"},        {65, L"A"},    {0x2039, L"Shift+9"}, {0, L""}};
  for (const Case& c : cases) EXPECT_EQ(forms::ShortCutToText(c.value), c.text) << c.value;
}

class MenuForm : public forms::TForm {
 public:
  explicit MenuForm(forms::TComponent* owner) : TForm(owner) {
    SetCaption(L"Menu form");
    SetBorderStyle(forms::TBorderStyle::bsNone);
    SetClientSize(100, 100);
    SetVisibleAtCreate(true);
    menu = Create<forms::TPopupMenu>();
    for (const wchar_t* caption : {L"Play", L"-", L"Exit"}) {
      auto* item = Create<forms::TMenuItem>();
      item->SetCaption(caption);
      // The caption is captured as a pointer, which stays valid after the loop because it points
      // to a string literal.
      item->OnClick = [this, caption](forms::TObject*) { clicked = caption; };
      menu->Add(item);
    }
    menu->Items()[0]->SetShortCut(116);
    menu->Items()[2]->SetShortCut(16499);
    area = Create<forms::TControl>();
    area->SetAlign(forms::TAlign::alClient);
    area->SetPopupMenu(menu);
  }
  forms::TPopupMenu* menu;
  forms::TControl* area;
  std::wstring clicked;
};

TEST(PopupMenu, RightReleaseOpensItAtThePointerAndRunsTheChoice) {
  SimApp env;
  MenuForm* form = nullptr;
  env.app.CreateForm(form);
  auto* w = env.sim.FindWindow(L"Menu form");
  w->SetBounds(forms::Rect::FromSize(200, 300, 100, 100));
  // Must be scripted before the click, which opens the menu and takes the choice within the same
  // call.
  env.sim.ScriptMenuChoice(L"Exit");
  w->Click(forms::TMouseButton::mbRight, {10, 20});
  ASSERT_EQ(env.sim.menus.size(), 1u);
  // The window's origin plus the click inside it: 200 + 10 and 300 + 20.
  EXPECT_EQ(env.sim.menus[0].at, (forms::Point{210, 320}));
  ASSERT_EQ(env.sim.menus[0].entries.size(), 3u);
  EXPECT_TRUE(env.sim.menus[0].entries[1].separator);
  EXPECT_EQ(env.sim.menus[0].entries[2].shortcut, L"Ctrl+F4");
  EXPECT_EQ(form->clicked, L"Exit");
}

TEST(PopupMenu, ShortcutKeysActOnTheirItemsWhileTheFormIsActive) {
  SimApp env;
  MenuForm* form = nullptr;
  env.app.CreateForm(form);
  auto* w = env.sim.FindWindow(L"Menu form");
  w->KeyDown(116);
  EXPECT_EQ(form->clicked, L"Play");
  w->KeyDown(0x73, {.Ctrl = true});
  EXPECT_EQ(form->clicked, L"Exit");
}

}  // namespace
