// The About window's layout, its two handlers and its showing.
#include "app/Unit2.h"

#include "app/StoredPicture.h"
#include "app/main.h"
#include "forms/Application.h"
#include "forms/Graphics.h"
#include "forms/StdCtrls.h"
#include "forms/Timer.h"
#include "widgets/AHMCommandLabel.h"
#include "widgets/AHMTopMost.h"

using namespace forms;
using namespace widgets;

TForm2* Form2 = nullptr;

namespace {

const TFont kWindowFont{L"MS Sans Serif", -11, clWindowText};

}  // namespace

TForm2::TForm2(TComponent* owner) : TForm(owner) {
  LoadLayout();
}

void TForm2::LoadLayout() {
  SetName(L"Form2");
  SetCaption(L"About");
  SetBorderStyle(TBorderStyle::bsSingle);  // fixed, with a caption but no caption buttons
  SetPosition(TPosition::poScreenCenter);
  SetClientSize(289, 149);
  SetIconResource(L"MAINICON");
  SetFont(kWindowFont);
  SetColor(clBtnFace);
  SetVisibleAtCreate(false);
  // A close request (Alt+F4, WM_CLOSE) is "close": otherwise the timer would go on ticking
  // behind the hidden window.  The steps hide the window themselves and then take the taskbar
  // button away; hiding it once more here would bring the button back.
  OnClose = [this](TObject* sender, TCloseAction& action) {
    BitBtn1Click(sender);
    action = TCloseAction::caNone;
  };

  Bevel1 = Create<TBevel>();
  Bevel1->SetName(L"Bevel1");
  Bevel1->SetBounds(0, 0, 289, 130);
  Bevel1->SetStyle(TBevelStyle::bsLowered);

  Image1 = Create<TImage>();
  Image1->SetName(L"Image1");
  Image1->SetBounds(8, 8, 49, 65);
  Image1->SetStretch(true);
  Image1->SetPicture(StoredTreePicture());

  Label1 = Create<TLabel>();
  Label1->SetName(L"Label1");
  Label1->SetBounds(72, 8, 206, 20);
  Label1->SetFont(TFont{L"MS Sans Serif", -16, clGreen, /*Bold=*/true});
  Label1->SetColor(clBtnFace);
  Label1->SetCaption(L"Pinewink MP3 Player 1.0");

  Label3 = Create<TLabel>();
  Label3->SetName(L"Label3");
  Label3->SetBounds(48, 112, 206, 13);
  Label3->SetFont(kWindowFont);
  Label3->SetCaption(L"Freeware by the Pinewink team");

  AHMCommandLabel1 = Create<TAHMCommandLabel>();
  AHMCommandLabel1->SetName(L"AHMCommandLabel1");
  AHMCommandLabel1->SetBounds(96, 40, 144, 20);
  AHMCommandLabel1->SetFont(
      TFont{L"MS Sans Serif", -16, clBlue, /*Bold=*/false, /*Underline=*/true});
  AHMCommandLabel1->SetCommand(TCommandKind::runURL);
  AHMCommandLabel1->SetMoveOverColor(clRed);
  AHMCommandLabel1->SetFollowedColor(clPurple);
  AHMCommandLabel1->SetCaption(SUPPORT_SITE_ADDRESS);

  Label2 = Create<TLabel>();
  Label2->SetName(L"Label2");
  Label2->SetBounds(24, 80, 236, 26);
  Label2->SetFont(kWindowFont);
  Label2->SetCaption(
      L"This is simple mp3 player which you can freely use\r\n"
      L"as decoration. Visite support site for updates.");

  StatusBar1 = Create<TStatusBar>();
  StatusBar1->SetName(L"StatusBar1");
  StatusBar1->SetBounds(0, 130, 289, 19);
  StatusBar1->SetSizeGrip(false);
  StatusBar1->SetAlign(TAlign::alBottom);

  BitBtn1 = Create<TBitBtn>();
  BitBtn1->SetName(L"BitBtn1");
  BitBtn1->SetBounds(8, 108, 33, 20);
  BitBtn1->SetFont(TFont{L"MS Sans Serif", -11, clPurple});
  BitBtn1->SetCaption(L"close");
  BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };

  AHMTopMost1 = Create<TAHMTopMost>();
  AHMTopMost1->SetName(L"AHMTopMost1");
  AHMTopMost1->SetActive(true);

  Timer1 = Create<TTimer>();
  Timer1->SetName(L"Timer1");
  Timer1->SetEnabled(false);
  Timer1->SetInterval(500);
  Timer1->OnTimer = [this](TObject* s) { Timer1Timer(s); };
}

void TForm2::ShowKeptOnTop() {
  Show();
  Timer1->SetEnabled(true);
  Application->HideTaskbarButton();
}

// "close".
void TForm2::BitBtn1Click(TObject*) {
  Timer1->SetEnabled(false);
  Hide();
  Form1->PutBackOnTop();
  Application->HideTaskbarButton();
}

// Every 500 ms while shown: the ornament back on top, then this window above it.
void TForm2::Timer1Timer(TObject*) {
  Form1->PutBackOnTop();
  AHMTopMost1->SetActive(true);
}
