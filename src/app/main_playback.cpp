// Single-file playback: the player's set-up and release, "Play File", its endless repeat and
// "Stop Music".
#include "app/main.h"
#include "forms/Dialogs.h"
#include "forms/Text.h"
#include "forms/Timer.h"
#include "player/ElSounds.h"

using elsounds::TElPlayerMan;
using forms::FromUtf8;
using forms::TObject;

// The last steps of FormCreate.  A failure ends FormCreate here, with the window steps done.
void TForm1::SetUpPlayer() {
  PlayerMan = std::make_unique<TElPlayerMan>();
  Player = PlayerMan->AddPlayer();
  Player->SetPathToDLL("elamp.esp");
  Player->InitModule();
  Player->SetPriority(elsounds::kPriorityTimeCritical);
}

// After the release no handler may reach the player: a close request can arrive while a dialog
// or an error box is up, and their loops go on ticking.  So the playback timers stop first and
// the fields are cleared; every handler that finds no player does nothing.
void TForm1::ReleasePlayer() {
  Timer->SetEnabled(false);
  Timer2->SetEnabled(false);
  if (!Player) return;
  Player->DeInitModule();
  Player = nullptr;
  PlayerMan.reset();
}

void TForm1::StartTrack(const std::wstring& fileName) {
  Player->SetInputName(forms::ToUtf8(fileName));
  Player->Open();
  ++FilesOpened;
  Player->InitStream();
  Player->Play();
  ++StartsFromTheTop;
}

void TForm1::OpenFile1Click(TObject*) {
  if (!Player) return;
  const std::wstring description = FromUtf8(Player->ModuleName());  // the name is asked first
  const std::wstring patterns = FromUtf8(Player->Extensions());
  OpenDlg->SetFilter(description + L"|" + patterns);
  if (!OpenDlg->Execute()) return;
  if (!Player) return;  // the window was closed while the dialog was up
  const media::PlaybackChange change(MediaControls);
  PlaySingleFile(OpenDlg->FileName());
}

void TForm1::PlaySingleFile(const std::wstring& fileName) {
  PlayingFolder = false;
  Timer2->SetEnabled(false);
  if (Player->GetPlayerMode() != ES_MODE_CLOSED) {
    Timer->SetEnabled(false);
    Player->Close();
  }
  StartTrack(fileName);
  Timer->SetEnabled(true);
}

// Stop first: a playing or paused file cannot be prepared again, and an ended one is left as
// it is.
void TForm1::RestartFile() {
  Player->Stop();
  Player->InitStream();
  Player->Play();
  ++StartsFromTheTop;
}

// The repeat check.  Without an engine there is nothing to ask (and a box every second would
// lock the user out); a restart that fails is reported once and ends the repeat.
void TForm1::TimerTimer(TObject*) {
  if (!Player || !Player->Initialized()) return;
  const media::PlaybackChange change(MediaControls);
  if (Player->GetPlayerMode() != ES_MODE_ENDED) return;
  try {
    Player->InitStream();
    Player->Play();
    ++StartsFromTheTop;
  } catch (...) {
    Timer->SetEnabled(false);
    throw;
  }
}

void TForm1::Stop1Click(TObject*) {
  if (!Player) return;
  const media::PlaybackChange change(MediaControls);
  Player->Stop();
  Timer->SetEnabled(false);
  Timer2->SetEnabled(false);
}
