// The ornament: FormCreate and the corner the tree keeps to, the twinkle, the "TopMost",
// "Animation" and "Exit" commands, the putting back on top that the About window asks for, and
// the close request.
#include <string>

#include "app/WorkAreaFit.h"
#include "app/main.h"
#include "forms/Application.h"
#include "forms/Menus.h"
#include "forms/Timer.h"
#include "widgets/AHMTopMost.h"
#include "widgets/fcImageForm.h"

using namespace forms;

std::array<TBitmap, 4> Frames;
uint8_t FramePos = 0;

void TForm1::FormCreate(TObject*) {
  // The frames are decoded once, here; a tick only points the picture at one of them.
  for (int i = 0; i < 4; ++i) {
    Frames[i] = TBitmap();
    Frames[i].LoadFromResourceName(L"bitmap_" + std::to_wstring(i + 1));
  }
  SetWidth(77);
  SetHeight(150);
  FramePos = 0;
  PlaceInCorner();

  SetUpPlayer();  // the player comes last: if it fails, the frames, size and place stay
}

// One move: a tree already on the screen goes straight to its new corner.
void TForm1::PlaceInCorner() {
  Backend& platform = Application->Platform();
  const Rect byMetrics =
      Rect::FromSize(platform.SystemMetric(Metric::CxFullScreen) - Width() - 2,
                     platform.SystemMetric(Metric::CyMaximized) - Height() - 8, Width(), Height());
  // Where the metrics overstate the desktop (under Wine the maximised height exceeds the screen),
  // the corner they give would hide the tree's foot: it moves up and left onto the desktop.
  const Rect onDesktop = MovedUpLeftInto(byMetrics, platform.WorkArea());
  SetBounds(onDesktop.left, onDesktop.top, onDesktop.Width(), onDesktop.Height());
}

// A panel that starts after the tree (at log-in the desktop starts both at once) would cover its
// foot: until the user has put the tree somewhere, it keeps to the corner of whatever the work
// area becomes.  Once dragged, it stays where the user put it, unless the monitor it was put on
// went away: then it is back in the corner as if just started, and keeps to it again.
void TForm1::FormWorkAreaChange(TObject*) {
  const Rect where = Rect::FromSize(Left(), Top(), Width(), Height());
  if (MovedByUser() && Application->Platform().ShowsOnAMonitor(where)) return;
  ForgetMovedByUser();
  PlaceInCorner();
}

// The first tick shows the frame that the layout already shows; the cycle then runs 1, 2, 3, 4.
void TForm1::Timer1Timer(TObject*) {
  if (FramePos == 4) FramePos = 0;
  fcImageForm1->SetPicture(Frames[FramePos]);
  ++FramePos;
}

// The check mark is the only record of the switch: it decides, not the window's state.
void TForm1::TopMost1Click(TObject*) {
  if (TopMost1->Checked()) {
    TopMost1->SetChecked(false);
    AHMTopMost1->SetActive(false);
  } else {
    TopMost1->SetChecked(true);
    AHMTopMost1->SetActive(true);
  }
}

void TForm1::PutBackOnTop() {
  AHMTopMost1->SetActive(true);
}

// Checked before the timer is asked: if the system has no timer left, the error is reported and
// the item stays checked, as the user asked for it.
void TForm1::Animation1Click(TObject*) {
  if (Animation1->Checked()) {
    Animation1->SetChecked(false);
    Timer1->SetEnabled(false);
  } else {
    Animation1->SetChecked(true);
    Timer1->SetEnabled(true);
  }
}

void TForm1::Exit1Click(TObject*) {
  Application->Terminate();
}

// The close action is left as it is: closing the main form then ends the application.
void TForm1::FormClose(TObject*, TCloseAction&) {
  ReleasePlayer();
}
