// The desktop's media controls (its play/pause and next keys, the media box of its panel, a
// user's key bindings) and the program they drive, as two small interfaces.  The program knows
// nothing of how a desktop reaches it: the Linux entry point hands it the controls of the session
// bus, and a platform without such controls hands it none.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace media {

enum class PlaybackStatus { kStopped, kPlaying, kPaused };
enum class LoopStatus { kNone, kTrack, kPlaylist };

// What the program plays, as the controls show it.  Comparable, so that the controls can tell
// whether anything changed since they last looked.
struct NowPlaying {
  PlaybackStatus status = PlaybackStatus::kStopped;
  LoopStatus loop = LoopStatus::kNone;
  std::string path;   // the open file's full path (UTF-8); empty while nothing is open
  std::string title;  // its tag's title, else its file name without the extension
  std::vector<std::string> artists;  // its tag's, one entry a value
  std::string album;
  int32_t trackNumber = 0;  // 0 when the tag has none
  int64_t lengthUs = 0;     // 0 when the engine cannot tell
  // How many files were opened and how many times one was started from its start: a desktop
  // takes a new opening for a new track, and a new start of the same one for a jump of the
  // position back to the start (a repeat, a restart) that the music did not make by itself.
  uint64_t opened = 0;
  uint64_t started = 0;
  double volume = 1.0;  // 0..1
  // What the commands can do in this state (false for all while there is no engine).
  bool canControl = false;
  bool canPlay = false;
  bool canPause = false;
  bool canSeek = false;
  bool canGoNext = false;
  bool canGoPrevious = false;

  bool operator==(const NowPlaying&) const = default;
};

// The program as the controls drive it.  Every call comes on the GUI thread, between the
// program's own handlers, and a command is run as a handler is: its failure is shown in the
// program's error box, never passed back to the controls.
class TMediaPlayer {
 public:
  virtual NowPlaying Playing() = 0;
  virtual int64_t PositionUs() = 0;  // where the open file is heard; 0 while nothing is open
  // The picture that the open file's tag holds (its front cover, else its first), as the tag
  // holds it: not checked to be an image. "" for none, and while nothing is open.
  virtual std::string CoverPicture() = 0;

  virtual void Play() = 0;       // resumes a pause, or starts again what was stopped
  virtual void Pause() = 0;      // keeps the place
  virtual void PlayPause() = 0;  // Pause while playing, else Play
  virtual void Stop() = 0;       // as "Stop Music"
  virtual void Next() = 0;       // the folder's next entry; a single file from its start
  virtual void Previous() = 0;   // the folder's previous entry; a single file from its start
  // Seeks within the playing or paused file and says whether it did: by an offset (past the
  // end is the next entry, before the start the start), or to a place within the file (outside
  // it nothing happens).
  virtual bool SeekBy(int64_t offsetUs) = 0;
  virtual bool SetPositionUs(int64_t positionUs) = 0;
  // 0..1; values outside are taken as 0 or 1, and one that is no number (NaN, infinite) changes
  // nothing.
  virtual void SetVolume(double volume) = 0;
  virtual void OpenFile(const std::string& path) = 0;  // as "Play File" with this file (UTF-8)
  virtual void Quit() = 0;                             // as "Exit"

 protected:
  ~TMediaPlayer() = default;
};

// The controls as the program tells them.  PlaybackChanged is cheap when nothing changed, so
// the program calls it after every handler that may have changed what plays.
class TMediaControls {
 public:
  virtual ~TMediaControls() = default;
  // From now on the controls show this player and pass the desktop's commands to it...
  virtual void Serve(TMediaPlayer& player) = 0;
  // ... and no longer, once this returns: called before the player goes.
  virtual void Withdraw() = 0;
  // What plays may have changed: the controls look again and tell the desktop what did.
  virtual void PlaybackChanged() noexcept = 0;
};

// Tells the controls, if the program has any, that what plays may have changed, as the scope
// that changed it ends, also when it ends by an exception (an error box).
class PlaybackChange {
 public:
  explicit PlaybackChange(TMediaControls* controls) : controls_(controls) {}
  ~PlaybackChange() {
    if (controls_) controls_->PlaybackChanged();
  }
  PlaybackChange(const PlaybackChange&) = delete;
  PlaybackChange& operator=(const PlaybackChange&) = delete;

 private:
  TMediaControls* controls_;
};

}  // namespace media
