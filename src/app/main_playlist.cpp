// The folder playlist: "MusicBox" and the tick that starts the next entry.
#include "app/main.h"
#include "forms/FileCtrl.h"
#include "forms/Timer.h"
#include "player/ElSounds.h"
#include "widgets/AHMFolderBrowser.h"

using forms::TObject;

int32_t TrackIndex = 0;
int32_t TrackCount = 0;
int32_t FailedInARow = 0;
bool PlayingFolder = false;

// Starts entry TrackIndex and moves past it.  An entry that cannot be started is reported once
// and skipped: the next tick starts the one after it without waiting for an end that a file
// which never opened will not reach; once every entry has failed in a row the playlist stops.
// When the output failed instead (a failure of the track before, reported by this start, or a
// device that cannot be opened now), the entry is not at fault: the next tick tries it again.
void TForm1::StartPlaylistEntry() {
  try {
    StartTrack(FileListBox1->FullPath(TrackIndex));
  } catch (const elsounds::TElSException& e) {
    if (e.ErrorCode() != ES_ERR_OUTPUT) ++TrackIndex;
    CountFailedEntry();
    throw;
  } catch (...) {
    ++TrackIndex;
    CountFailedEntry();
    throw;
  }
  ++TrackIndex;
  FailedInARow = 0;
}

void TForm1::CountFailedEntry() {
  ++FailedInARow;
  if (FailedInARow >= TrackCount) {
    FailedInARow = 0;
    Timer2->SetEnabled(false);
  }
}

void TForm1::MusicBox1Click(TObject*) {
  if (!directorydialog1->Execute()) return;
  if (!Player) return;  // the window was closed while the dialog was up
  const media::PlaybackChange change(MediaControls);
  TrackIndex = 0;
  Timer->SetEnabled(false);
  // Every confirmed choice reads the folder again, so files added since are seen.
  FileListBox1->SetDirectory(directorydialog1->BrowseReturnPath());
  TrackCount = FileListBox1->Count();
  FailedInARow = 0;
  if (Player->GetPlayerMode() != ES_MODE_CLOSED) Player->Close();
  if (TrackCount == 0) return;
  PlayingFolder = true;
  Timer2->SetEnabled(true);
  StartPlaylistEntry();
}

// The controls' Next and Previous: the folder goes on from the entry chosen, as the playlist
// goes on from the next one when an entry ends.
void TForm1::SkipToEntry(int32_t index) {
  if (Player->GetPlayerMode() != ES_MODE_CLOSED) Player->Close();
  TrackIndex = index;
  Timer2->SetEnabled(true);
  StartPlaylistEntry();
}

void TForm1::Timer2Timer(TObject*) {
  if (TrackCount == 0) {
    Timer2->SetEnabled(false);
    return;
  }
  if (TrackIndex == TrackCount) TrackIndex = 0;
  if (!Player || !Player->Initialized()) return;
  const media::PlaybackChange change(MediaControls);
  const bool retrying = FailedInARow > 0;
  const uint8_t mode = Player->GetPlayerMode();
  if (!retrying && mode != ES_MODE_ENDED) return;  // the current entry still plays
  if (mode != ES_MODE_CLOSED) Player->Close();
  StartPlaylistEntry();
}
