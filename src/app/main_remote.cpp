// The desktop's media controls: what they show of the player, and their commands, which drive
// the player through the same steps as the menu and the playback timers.
#include <algorithm>
#include <cmath>
#include <functional>

#include "app/main.h"
#include "forms/Application.h"
#include "forms/Text.h"
#include "forms/Timer.h"
#include "player/ElSounds.h"

using media::LoopStatus;
using media::NowPlaying;
using media::PlaybackStatus;

namespace {

// The file's name without its folder and extension: the title of a file whose tag has none.
std::string FileTitleOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

// The engine joins the values of one tag field with " / ".
std::vector<std::string> ValuesOf(const std::string& joined) {
  std::vector<std::string> values;
  static const std::string kSeparator = " / ";
  for (size_t from = 0; from <= joined.size();) {
    size_t to = joined.find(kSeparator, from);
    if (to == std::string::npos) to = joined.size();
    if (to > from) values.push_back(joined.substr(from, to - from));
    from = to + kSeparator.size();
  }
  return values;
}

// "3" and "3/12" are track 3; anything else is none.
int32_t TrackNumberOf(const std::string& track) {
  int32_t number = 0;
  for (const char c : track) {
    if (c < '0' || c > '9' || number > 99999) break;
    number = number * 10 + (c - '0');
  }
  return number;
}

// A command of the controls, run as a handler: with an engine only, its failure reported in
// the error box, and the controls told what plays once it is done.
void AsHandler(TForm1& form, const std::function<void()>& steps) {
  forms::Application->Guard([&] {
    const media::PlaybackChange change(form.MediaControls);
    if (!form.Player || !form.Player->Initialized()) return;
    steps();
  });
}

bool Sounding(uint8_t mode) {
  return mode == ES_MODE_PLAYING || mode == ES_MODE_PAUSED;
}

// Which music goes on, read from the playback timers.  Both run from the start with nothing
// to play (the repeat check finds nothing ended, the playlist no entries), so a timer counts
// only with its music: an open file, a folder with entries.
bool Repeating(const TForm1& form) {
  return form.Timer->Enabled() && form.Player->GetPlayerMode() != ES_MODE_CLOSED;
}
bool Listing(const TForm1& form) {
  return form.Timer2->Enabled() && TrackCount > 0;
}

// The entry that plays: TrackIndex is the one started next.
int32_t CurrentEntry() {
  return (TrackIndex + TrackCount - 1) % TrackCount;
}

}  // namespace

// Between two plays of the single file and two entries of the folder the engine has ended, but
// the music goes on: while a playback timer runs, the player plays.
NowPlaying TForm1::TRemote::Playing() {
  NowPlaying now;
  if (!form_.Player || !form_.Player->Initialized()) return now;
  now.canControl = true;
  const uint8_t mode = form_.Player->GetPlayerMode();
  if (Repeating(form_)) {
    now.loop = LoopStatus::kTrack;
  } else if (Listing(form_)) {
    now.loop = LoopStatus::kPlaylist;
  }
  if (mode == ES_MODE_PAUSED) {
    now.status = PlaybackStatus::kPaused;
  } else if (mode == ES_MODE_PLAYING || now.loop != LoopStatus::kNone) {
    now.status = PlaybackStatus::kPlaying;
  }
  if (mode != ES_MODE_CLOSED) {
    now.path = form_.Player->InputName();
    const std::string taggedTitle = form_.Player->Tag(ES_TAG_TITLE);
    now.title = taggedTitle.empty() ? FileTitleOf(now.path) : taggedTitle;
    now.artists = ValuesOf(form_.Player->Tag(ES_TAG_ARTIST));
    now.album = form_.Player->Tag(ES_TAG_ALBUM);
    now.trackNumber = TrackNumberOf(form_.Player->Tag(ES_TAG_TRACK));
    try {
      now.lengthUs = int64_t{form_.Player->GetSize()} * 1000;
    } catch (const std::exception&) {
      now.lengthUs = 0;  // an input that hides its length
    }
  }
  try {
    now.volume = form_.Player->GetVolume() / static_cast<double>(ES_VOLUME_FULL);
  } catch (const std::exception&) {
  }
  now.canPlay = mode != ES_MODE_CLOSED;
  now.canPause = Sounding(mode);
  now.canSeek = Sounding(mode);
  now.canGoNext = now.status != PlaybackStatus::kStopped;
  now.canGoPrevious = now.canGoNext;
  now.opened = form_.FilesOpened;
  now.started = form_.StartsFromTheTop;
  return now;
}

std::string TForm1::TRemote::CoverPicture() {
  if (!form_.Player || !form_.Player->Initialized() ||
      form_.Player->GetPlayerMode() == ES_MODE_CLOSED)
    return "";
  return form_.Player->Tag(ES_TAG_PICTURE);
}

int64_t TForm1::TRemote::PositionUs() {
  if (!form_.Player || !form_.Player->Initialized() ||
      form_.Player->GetPlayerMode() == ES_MODE_CLOSED)
    return 0;
  try {
    return int64_t{form_.Player->GetPosition()} * 1000;
  } catch (const std::exception&) {
    return 0;
  }
}

// After "Stop Music" the file stays open: Play starts what was stopped, with its repeat or its
// playlist, from the start.
void TForm1::TRemote::Play() {
  AsHandler(form_, [&] {
    const uint8_t mode = form_.Player->GetPlayerMode();
    if (mode == ES_MODE_PAUSED) {
      form_.Player->Resume();
      return;
    }
    if (mode == ES_MODE_CLOSED || mode == ES_MODE_PLAYING) return;
    if (Repeating(form_) || Listing(form_)) return;  // between two plays: it plays
    if (PlayingFolder) {
      form_.SkipToEntry(CurrentEntry());
    } else {
      form_.RestartFile();
      form_.Timer->SetEnabled(true);
    }
  });
}

// The timers go on: while paused the engine never reports the end they wait for.
void TForm1::TRemote::Pause() {
  AsHandler(form_, [&] {
    if (form_.Player->GetPlayerMode() == ES_MODE_PLAYING) form_.Player->Pause();
  });
}

void TForm1::TRemote::PlayPause() {
  if (form_.Player && form_.Player->Initialized() &&
      form_.Player->GetPlayerMode() == ES_MODE_PLAYING) {
    Pause();
  } else {
    Play();
  }
}

void TForm1::TRemote::Stop() {
  forms::Application->Guard([&] { form_.Stop1Click(&form_); });
}

void TForm1::TRemote::Next() {
  AsHandler(form_, [&] {
    if (Listing(form_)) {
      form_.SkipToEntry(TrackIndex % TrackCount);
    } else if (Repeating(form_)) {
      form_.RestartFile();
    }
  });
}

void TForm1::TRemote::Previous() {
  AsHandler(form_, [&] {
    if (Listing(form_)) {
      form_.SkipToEntry((CurrentEntry() + TrackCount - 1) % TrackCount);
    } else if (Repeating(form_)) {
      form_.RestartFile();
    }
  });
}

bool TForm1::TRemote::SeekBy(int64_t offsetUs) {
  bool moved = false;
  bool pastTheEnd = false;
  AsHandler(form_, [&] {
    if (!Sounding(form_.Player->GetPlayerMode())) return;
    const int64_t target = std::max<int64_t>(0, PositionUs() + offsetUs);
    const int64_t lengthUs = int64_t{form_.Player->GetSize()} * 1000;
    if (target >= lengthUs) {
      pastTheEnd = true;
      return;
    }
    form_.Player->SetPosition(static_cast<int32_t>(target / 1000));
    moved = true;
  });
  if (pastTheEnd) Next();
  return moved;
}

bool TForm1::TRemote::SetPositionUs(int64_t positionUs) {
  bool moved = false;
  AsHandler(form_, [&] {
    if (!Sounding(form_.Player->GetPlayerMode())) return;
    if (positionUs < 0 || positionUs > int64_t{form_.Player->GetSize()} * 1000) return;
    form_.Player->SetPosition(static_cast<int32_t>(positionUs / 1000));
    moved = true;
  });
  return moved;
}

void TForm1::TRemote::SetVolume(double volume) {
  AsHandler(form_, [&] {
    if (!std::isfinite(volume)) return;  // no volume at all: the one there is stays
    const double part = std::clamp(volume, 0.0, 1.0);
    form_.Player->SetVolume(static_cast<int32_t>(std::lround(part * ES_VOLUME_FULL)));
  });
}

void TForm1::TRemote::OpenFile(const std::string& path) {
  AsHandler(form_, [&] { form_.PlaySingleFile(forms::FromUtf8(path)); });
}

void TForm1::TRemote::Quit() {
  form_.Exit1Click(&form_);
}
