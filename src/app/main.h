// The ornament window: a borderless, shape-cut, top-most picture of a tree that twinkles, with
// a popup menu from which the music is played.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "media/MediaControls.h"
#include "forms/Form.h"
#include "forms/Graphics.h"

namespace forms {
class TFileListBox;
class TMenuItem;
class TOpenDialog;
class TPopupMenu;
class TTimer;
}  // namespace forms
namespace widgets {
class TAHMFolderBrowser;
class TAHMTopMost;
class TLMDShapeHint;
class TfcImageForm;
}  // namespace widgets
namespace elsounds {
class TElPlayer;
class TElPlayerMan;
}  // namespace elsounds

class TForm1 : public forms::TForm {
 public:
  explicit TForm1(forms::TComponent* owner);  // loads the layout
  ~TForm1() override;

  // Components, in layout order.
  widgets::TfcImageForm* fcImageForm1;
  forms::TFileListBox* FileListBox1;
  forms::TTimer* Timer1;  // twinkle: the next animation frame every 500 ms
  forms::TPopupMenu* PopupMenu1;
  forms::TMenuItem* About1;
  forms::TMenuItem* N3;
  forms::TMenuItem* OpenFile1;
  forms::TMenuItem* MusicBox1;
  forms::TMenuItem* Stop1;
  forms::TMenuItem* N2;
  forms::TMenuItem* Animation1;
  forms::TMenuItem* TopMost1;
  forms::TMenuItem* N1;
  forms::TMenuItem* Exit1;
  forms::TTimer* Timer;  // repeat check: once a second, plays the single file again once it ended
  forms::TOpenDialog* OpenDlg;
  widgets::TAHMTopMost* AHMTopMost1;
  widgets::TLMDShapeHint* LMDShapeHint1;
  widgets::TAHMFolderBrowser* directorydialog1;
  forms::TTimer* Timer2;  // playlist: starts the next folder entry once the current one ended

  // The player, from FormCreate until the window closes.
  std::unique_ptr<elsounds::TElPlayerMan> PlayerMan;
  elsounds::TElPlayer* Player = nullptr;

  // Handlers, bound by the layout.
  void FormCreate(forms::TObject* Sender);
  void FormClose(forms::TObject* Sender, forms::TCloseAction& Action);
  void Timer1Timer(forms::TObject* Sender);
  void TopMost1Click(forms::TObject* Sender);
  void Animation1Click(forms::TObject* Sender);
  void Exit1Click(forms::TObject* Sender);
  void OpenFile1Click(forms::TObject* Sender);
  void TimerTimer(forms::TObject* Sender);
  void Stop1Click(forms::TObject* Sender);
  void MusicBox1Click(forms::TObject* Sender);
  void Timer2Timer(forms::TObject* Sender);
  void About1Click(forms::TObject* Sender);
  void FormWorkAreaChange(forms::TObject* Sender);

  // Puts the window back into the top-most band whatever "TopMost" says: the About window's
  // keeper calls it while that window is up, and once more as it closes.
  void PutBackOnTop();

  // The desktop's media controls, when the platform has them: told after every handler that may
  // change what plays.
  media::TMediaControls* MediaControls = nullptr;
  // The form's answers to the media controls (main_remote.cpp), which drive the player as the
  // menu does: what the controls are served, kept apart from the menu's own handlers.
  class TRemote final : public media::TMediaPlayer {
   public:
    explicit TRemote(TForm1& form) : form_(form) {}
    media::NowPlaying Playing() override;
    int64_t PositionUs() override;
    std::string CoverPicture() override;
    void Play() override;
    void Pause() override;
    void PlayPause() override;
    void Stop() override;
    void Next() override;
    void Previous() override;
    bool SeekBy(int64_t offsetUs) override;
    bool SetPositionUs(int64_t positionUs) override;
    void SetVolume(double volume) override;
    void OpenFile(const std::string& path) override;
    void Quit() override;

   private:
    TForm1& form_;
  };
  TRemote Remote{*this};

 private:
  void LoadLayout();
  // FormCreate's corner, also where a changed work area takes the tree.
  void PlaceInCorner();
  void SetUpPlayer();                                 // the player steps of FormCreate
  void ReleasePlayer();                               // FormClose's release
  void StartTrack(const std::wstring& fileName);      // assign InputName, Open, InitStream, Play
  void PlaySingleFile(const std::wstring& fileName);  // "Play File" once the file is chosen
  void RestartFile();                                 // the open file again from its start
  void SkipToEntry(int32_t index);  // closes the current entry and starts entry index
  void StartPlaylistEntry();        // starts entry TrackIndex of the folder list and moves past it
  void CountFailedEntry();  // a failed start; the playlist stops once every entry failed in a row

  // What the media controls count (NowPlaying::opened, ::started): files opened, and starts of
  // the open file from its start.
  uint64_t FilesOpened = 0;
  uint64_t StartsFromTheTop = 0;
};

// The animation frames and the index of the frame the next tick shows (0..4).
extern std::array<forms::TBitmap, 4> Frames;
extern uint8_t FramePos;
// The folder playlist: the entry started next and the number of entries found.
extern int32_t TrackIndex;
extern int32_t TrackCount;
// How many playlist entries in a row failed to start (0: the last one started).
extern int32_t FailedInARow;
// Whether the music started last is the folder playlist rather than a single file: what the
// media controls' Play starts again once the music was stopped.
extern bool PlayingFolder;

extern TForm1* Form1;
