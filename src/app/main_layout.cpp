// The ornament window's layout: its settings and its components in layout order, each with the
// settings it is designed with and its events bound to the handlers by name.
#include "app/StoredPicture.h"
#include "app/main.h"
#include "art/Art.h"
#include "forms/Dialogs.h"
#include "forms/FileCtrl.h"
#include "forms/Menus.h"
#include "forms/Timer.h"
#include "player/ElSounds.h"
#include "widgets/AHMFolderBrowser.h"
#include "widgets/AHMTopMost.h"
#include "widgets/LMDShapeHint.h"
#include "widgets/fcImageForm.h"

using namespace forms;
using namespace widgets;

// Builds the tree window when it is constructed: the constructor runs LoadLayout, which sets the
// form's own settings, then creates each component, stores it in its field and ties its events to
// the form's handlers. No handler is called from here; they run later, when the form, the menu or
// a timer raises its event. The starting check marks, timers and top-most state set here are what
// those handlers later switch.
TForm1* Form1 = nullptr;

namespace {

// The item goes to the end of the menu, so the order of the calls is the order the user sees. A
// null handler leaves OnClick unset, as the separators need.
TMenuItem* AddItem(TForm1* form, TPopupMenu* menu, const wchar_t* name, const wchar_t* caption,
                   TShortCut shortcut, bool checked, void (TForm1::*handler)(TObject*)) {
  auto* item = form->Create<TMenuItem>();
  item->SetName(name);
  item->SetCaption(caption);
  item->SetShortCut(shortcut);
  item->SetChecked(checked);
  if (handler) item->OnClick = [form, handler](TObject* sender) { (form->*handler)(sender); };
  menu->Add(item);
  return item;
}

}  // namespace

// The component fields have no initial value of their own, so nothing may read them before
// LoadLayout has filled them.
TForm1::TForm1(TComponent* owner) : TForm(owner) {
  LoadLayout();
}

// Defined here because the header only forward-declares TElPlayerMan, and destroying the
// unique_ptr to it needs the complete type.
TForm1::~TForm1() = default;

void TForm1::LoadLayout() {
  SetName(L"Form1");
  SetCaption(L"Pinewink Player 1.0");
  SetDoubleClicks(true);
  // Only a starting place: FormCreate makes the window 77 by 150 and moves it to its corner.
  SetBounds(192, 107, 104, 150);
  SetShowHint(true);
  SetFont(TFont{L"MS Sans Serif", -11, clWindowText});
  SetIconResource(L"MAINICON");
  SetPaintsBackground(false);  // the picture covers the window and is drawn opaque
  // StartPinewink turns off the showing of the main form, so the window relies on this setting to
  // appear.
  SetVisibleAtCreate(true);
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  OnWorkAreaChange = [this](TObject* s) { FormWorkAreaChange(s); };

  fcImageForm1 = Create<TfcImageForm>();  // makes the window borderless
  fcImageForm1->SetName(L"fcImageForm1");
  fcImageForm1->SetAlign(TAlign::alClient);
  fcImageForm1->SetAutoSize(true);
  fcImageForm1->SetPicture(StoredTreePicture());  // stored with the layout, as the outline
  fcImageForm1->SetRegionData(art::Find("TREE_OUTLINE"));
  fcImageForm1->SetTransparentColor(clWhite);
  fcImageForm1->SetDragTolerance(5);
  fcImageForm1->SetHint(L"Happy Christmas and NewYear!");
  fcImageForm1->OnDblClick = [this](TObject* s) { OpenFile1Click(s); };

  // Never shown: it serves as the playlist's store. MusicBox1Click points it at the chosen folder,
  // and the mask decides which files count as entries.
  FileListBox1 = Create<TFileListBox>();
  FileListBox1->SetName(L"FileListBox1");
  FileListBox1->SetVisible(false);
  FileListBox1->SetBounds(8, 8, 17, 17);
  FileListBox1->SetMask(L"*.mp3");

  Timer1 = Create<TTimer>();
  Timer1->SetName(L"Timer1");
  // Four frames at 500 ms each make a full twinkle last two seconds.
  Timer1->SetInterval(500);
  Timer1->OnTimer = [this](TObject* s) { Timer1Timer(s); };

  PopupMenu1 = Create<TPopupMenu>();
  PopupMenu1->SetName(L"PopupMenu1");
  About1 = AddItem(this, PopupMenu1, L"About1", L"About", ShortCut(vkF1, {}), false,
                   &TForm1::About1Click);
  N3 = AddItem(this, PopupMenu1, L"N3", L"-", 0, false, nullptr);
  OpenFile1 = AddItem(this, PopupMenu1, L"OpenFile1", L"Play File", ShortCut(vkF5, {}), false,
                      &TForm1::OpenFile1Click);
  MusicBox1 = AddItem(this, PopupMenu1, L"MusicBox1", L"MusicBox", ShortCut(vkF6, {}), false,
                      &TForm1::MusicBox1Click);
  Stop1 = AddItem(this, PopupMenu1, L"Stop1", L"Stop Music", ShortCut(vkF8, {}), false,
                  &TForm1::Stop1Click);
  N2 = AddItem(this, PopupMenu1, L"N2", L"-", 0, false, nullptr);
  // Starts checked because Timer1 starts out running; Animation1Click goes by the mark alone, so
  // the two must agree. The same holds for TopMost1 and the active AHMTopMost1 below.
  Animation1 =
      AddItem(this, PopupMenu1, L"Animation1", L"Animation", 0, true, &TForm1::Animation1Click);
  TopMost1 = AddItem(this, PopupMenu1, L"TopMost1", L"TopMost", 0, true, &TForm1::TopMost1Click);
  N1 = AddItem(this, PopupMenu1, L"N1", L"-", 0, false, nullptr);
  Exit1 = AddItem(this, PopupMenu1, L"Exit1", L"Exit", ShortCut(vkF4, {.Ctrl = true}), false,
                  &TForm1::Exit1Click);
  fcImageForm1->SetPopupMenu(PopupMenu1);

  Timer = Create<TTimer>();  // interval and enabled state left at the defaults
  Timer->SetName(L"Timer");
  Timer->OnTimer = [this](TObject* s) { TimerTimer(s); };

  OpenDlg = Create<TOpenDialog>();
  OpenDlg->SetName(L"OpenDlg");
  // Holds only until the first "Play File": OpenFile1Click replaces it with the player's own
  // description and patterns before the dialog opens.
  OpenDlg->SetFilter(L"MP3|*.mp3");
  OpenDlg->SetInitialDir(L".");

  AHMTopMost1 = Create<TAHMTopMost>();
  AHMTopMost1->SetName(L"AHMTopMost1");
  AHMTopMost1->SetActive(true);

  LMDShapeHint1 = Create<TLMDShapeHint>();
  LMDShapeHint1->SetName(L"LMDShapeHint1");
  LMDShapeHint1->SetFont(TFont{L"MS Sans Serif", -11, clInfoText});
  LMDShapeHint1->SetShadowStyle(THintShadowStyle::hssNone);

  directorydialog1 = Create<TAHMFolderBrowser>();
  directorydialog1->SetName(L"directorydialog1");
  directorydialog1->SetBrowseCaption(L"Select Music Directory");
  directorydialog1->SetFileSystemDirsOnly(true);
  directorydialog1->SetStatusText(true);
  directorydialog1->SetBrowsePathLabel(false);
  directorydialog1->SetBrowseReturnPath(L"C:\\deskjet");

  Timer2 = Create<TTimer>();
  Timer2->SetName(L"Timer2");
  // The end of an entry is noticed at the next tick, so up to about half a second can pass before
  // the next one starts. Until a folder is chosen TrackCount is 0, and the first tick turns this
  // timer off.
  Timer2->SetInterval(500);
  Timer2->OnTimer = [this](TObject* s) { Timer2Timer(s); };
}
