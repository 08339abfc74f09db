// The desktop's media controls as the program sees them: what it shows them after each way the
// music can change, and their commands (pause, next, previous, stop, seek, volume, open, quit)
// run through the program's own steps, against the recording engine, in virtual time.
#include <elamp.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "EngineRecorder.h"
#include "ProgramFixture.h"
#include "media/MediaControls.h"
#include "forms/Application.h"
#include "forms/Timer.h"

namespace {

namespace fs = std::filesystem;
using media::LoopStatus;
using media::NowPlaying;
using media::PlaybackStatus;

// The controls as the session bus would hold them: the player they were handed, and what they
// read from it each time the program said it changed.
struct RecordingControls : media::TMediaControls {
  void Serve(media::TMediaPlayer& served) override { player = &served; }
  void Withdraw() override { player = nullptr; }
  // Reads the player inside the call, so told keeps what a desktop would have seen at that moment
  // and not the state at the end of the test. Serve has to come first, because the pointer is used
  // unchecked.
  void PlaybackChanged() noexcept override { told.push_back(player->Playing()); }
  media::TMediaPlayer* player = nullptr;
  std::vector<NowPlaying> told;
};

// Three entries, found in this order.
struct ThreeTrackFolder {
  // The test's name is part of the path, so different tests do not share a folder.
  ThreeTrackFolder() {
    path = fs::temp_directory_path() /
           ("pinewink-media-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted earlier run may have left, since an extra file would change the
    // playlist.
    fs::remove_all(path);
    fs::create_directories(path);
    // The content is no real audio. The recording engine logs the names it is given and does not
    // decode.
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) std::ofstream(path / name) << "mp3";
  }
  ~ThreeTrackFolder() {
    // The overload with an error code reports a failure through ec instead of an exception, which
    // must not leave a destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

class MediaControls : public ProgramFixture {
 protected:
  MediaControls() {
    Start(&controls);
    engine.ClearCalls();
  }
  // The recording engine's mode is the test's to set: these set the one a start leaves before
  // it, so that the controls, told as the start ends, read it.
  void PlayFile(const std::wstring& path) {
    engine.SetMode(ES_MODE_PLAYING);
    sim.ScriptOpenDialog(path);
    ChooseMenu(L"Play File");
  }
  void MusicBox() {
    engine.SetMode(ES_MODE_PLAYING);
    sim.ScriptFolderDialog(folder.path.wstring());
    ChooseMenu(L"MusicBox");
  }
  // The entries' file names started since the last ClearCalls (the start sequence names the
  // file twice: the first is counted).
  std::vector<std::string> Started() const {
    std::vector<std::string> names;
    const std::vector<std::string> calls = engine.Calls();
    for (size_t i = 0; i + 1 < calls.size(); ++i) {
      if (calls[i].rfind("ESSetInputName(", 0) == 0 &&
          calls[i + 1].rfind("ESSetInputMode", 0) == 0) {
        const size_t q = calls[i].find('"');
        names.push_back(
            fs::path(calls[i].substr(q + 1, calls[i].rfind('"') - q - 1)).filename().string());
      }
    }
    return names;
  }
  // The engine calls since the last ClearCalls that act, without those that only look (what
  // the controls read after each command, what the timers ask every tick).
  Entries Actions() const {
    Entries acts;
    for (const std::string& entry : engine.Entries()) {
      if (entry != "ESGetPlayerMode" && entry != "ESGetSize" && entry != "ESGetVolume" &&
          entry != "ESGetPos" && entry.rfind("ESGetTag", 0) != 0) {
        acts.push_back(entry);
      }
    }
    return acts;
  }
  const NowPlaying& LastTold() const {
    if (controls.told.empty()) throw std::logic_error("the controls were never told");
    return controls.told.back();
  }
  media::TMediaPlayer& Remote() const { return *controls.player; }

  EngineRecorder engine;  // constructed first: it clears the module's state before start-up
  RecordingControls controls;
  ThreeTrackFolder folder;
};

TEST_F(MediaControls, TheControlsServeTheOrnamentAndShowNothingPlayingAtTheStart) {
  ASSERT_EQ(controls.player, &Form1->Remote);
  // Both playback timers run from the start with nothing to play.
  ASSERT_TRUE(Form1->Timer->Enabled());
  const NowPlaying now = Remote().Playing();
  EXPECT_EQ(now.status, PlaybackStatus::kStopped);
  EXPECT_EQ(now.loop, LoopStatus::kNone);
  EXPECT_EQ(now.path, "");
  EXPECT_TRUE(now.canControl);
  EXPECT_FALSE(now.canPlay || now.canPause || now.canSeek || now.canGoNext || now.canGoPrevious);
  EXPECT_EQ(Remote().PositionUs(), 0);
}

TEST_F(MediaControls, WhatPlaysFollowsTheEngineAndTheTimers) {
  PlayFile(L"/music/Song one.mp3");
  NowPlaying now = Remote().Playing();
  EXPECT_EQ(now.path, "/music/Song one.mp3");
  EXPECT_EQ(now.title, "Song one");
  // The engine counts in milliseconds and the controls in microseconds. Widening before the
  // multiplication keeps it out of 32-bit range limits.
  EXPECT_EQ(now.lengthUs, int64_t{RECORDING_SIZE_MS} * 1000);
  // The engine's volume runs from 0 to 65535 and the controls' from 0 to 1.
  EXPECT_DOUBLE_EQ(now.volume, RECORDING_VOLUME / 65535.0);
  EXPECT_EQ(Remote().PositionUs(), int64_t{RECORDING_POSITION_MS} * 1000);

  struct Case {
    int32_t mode;
    PlaybackStatus status;
    bool canPause;  // and seek
    bool canSkip;   // next and previous
  };
  // The mode alone changes between rows while the repeat timer stays on, so the loop remains
  // kTrack. The ended row reads as playing, because the repeat is about to start the file, but it
  // offers neither pause nor seek.
  const Case kCases[] = {
      {ES_MODE_PLAYING, PlaybackStatus::kPlaying, true, true},
      {ES_MODE_PAUSED, PlaybackStatus::kPaused, true, true},
      // Ended, with the repeat check about to start it again.
      {ES_MODE_ENDED, PlaybackStatus::kPlaying, false, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    engine.SetMode(c.mode);
    now = Remote().Playing();
    EXPECT_EQ(now.status, c.status);
    EXPECT_EQ(now.loop, LoopStatus::kTrack);
    EXPECT_TRUE(now.canPlay);
    EXPECT_EQ(now.canPause, c.canPause);
    EXPECT_EQ(now.canSeek, c.canPause);
    EXPECT_EQ(now.canGoNext, c.canSkip);
    EXPECT_EQ(now.canGoPrevious, c.canSkip);
  }

  ChooseMenu(L"Stop Music");
  engine.SetMode(ES_MODE_STOPPED);
  now = Remote().Playing();
  EXPECT_EQ(now.status, PlaybackStatus::kStopped);
  EXPECT_EQ(now.loop, LoopStatus::kNone);
  EXPECT_TRUE(now.canPlay) << "the stopped file can be started again";
  EXPECT_FALSE(now.canGoNext);

  MusicBox();
  now = Remote().Playing();
  EXPECT_EQ(now.loop, LoopStatus::kPlaylist);
  EXPECT_EQ(now.title, "a");
  // The same rule in a folder: an ended entry still counts as playing while the playlist is about
  // to move on.
  engine.SetMode(ES_MODE_ENDED);
  EXPECT_EQ(Remote().Playing().status, PlaybackStatus::kPlaying) << "between two entries";
}

// The open file's tags as the engine reads them, the title falling back to the file's name;
// and each opening and each start from the top counted, so that the controls can tell a new
// track from a jump back to the start of the same one.
TEST_F(MediaControls, TheTagsAreShownAndEachOpeningAndStartIsCounted) {
  engine.SetText("ESGetTag" + std::to_string(ES_TAG_TITLE), "Beta Song");
  engine.SetText("ESGetTag" + std::to_string(ES_TAG_ARTIST), "Анна / 李明");
  engine.SetText("ESGetTag" + std::to_string(ES_TAG_ALBUM), "Gamma");
  engine.SetText("ESGetTag" + std::to_string(ES_TAG_TRACK), "3/12");
  engine.SetText("ESGetTag" + std::to_string(ES_TAG_PICTURE), "\x89PNG picture");
  EXPECT_EQ(Remote().CoverPicture(), "") << "nothing open";
  PlayFile(L"/music/b_second.mp3");
  NowPlaying now = Remote().Playing();
  EXPECT_EQ(now.title, "Beta Song");
  EXPECT_EQ(now.artists, (std::vector<std::string>{"Анна", "李明"}));
  EXPECT_EQ(now.album, "Gamma");
  EXPECT_EQ(now.trackNumber, 3);
  EXPECT_EQ(Remote().CoverPicture(), "\x89PNG picture");
  EXPECT_EQ(now.opened, 1u);
  EXPECT_EQ(now.started, 1u);

  Remote().Next();  // a single file: from its start again, not opened again
  EXPECT_EQ(LastTold().opened, 1u);
  EXPECT_EQ(LastTold().started, 2u);
  engine.SetMode(ES_MODE_ENDED);
  sim.Advance(1000);  // the repeat
  EXPECT_EQ(LastTold().started, 3u);
  EXPECT_EQ(LastTold().opened, 1u);

  engine.SetText("ESGetTag" + std::to_string(ES_TAG_TITLE), "");
  engine.SetText("ESGetTag" + std::to_string(ES_TAG_TRACK), "none");
  MusicBox();
  EXPECT_EQ(LastTold().title, "a") << "no title in the tag: the file's name";
  EXPECT_EQ(LastTold().trackNumber, 0);
  EXPECT_EQ(LastTold().opened, 2u);
  Remote().Next();
  EXPECT_EQ(LastTold().opened, 3u) << "the next entry is another track";
}

// Whichever way the music changed, the controls are told once the change is made, with what
// plays then.
TEST_F(MediaControls, EveryWayTheMusicChangesIsToldToTheControls) {
  PlayFile(L"/music/one.mp3");
  ASSERT_FALSE(controls.told.empty()) << "Play File";
  EXPECT_EQ(LastTold().path, "/music/one.mp3");

  // Set before the command, because the controls read the mode while the command is still running.
  engine.SetMode(ES_MODE_STOPPED);
  ChooseMenu(L"Stop Music");
  EXPECT_EQ(LastTold().status, PlaybackStatus::kStopped) << "Stop Music";

  PlayFile(L"/music/one.mp3");
  engine.SetMode(ES_MODE_ENDED);
  // Emptied so that an entry found afterwards can have come only from the repeat.
  controls.told.clear();
  sim.Advance(1000);
  ASSERT_FALSE(controls.told.empty()) << "the repeat";

  // The restart fails: an error box, the repeat ends, and the controls see it stopped.
  engine.Fail("ESInitStream", ES_ERR_OUTPUT);
  controls.told.clear();
  // The mode is still ended, so the next check tries another restart, and this time ESInitStream
  // fails.
  sim.Advance(1000);
  ASSERT_EQ(sim.errorBoxes.size(), 1u);
  ASSERT_FALSE(controls.told.empty()) << "a failed repeat";
  EXPECT_EQ(LastTold().status, PlaybackStatus::kStopped);
  // Makes ESInitStream succeed again; MusicBox below needs it to start an entry.
  engine.SetResult("ESInitStream", 1, 0);

  MusicBox();
  EXPECT_EQ(LastTold().title, "a") << "MusicBox";
  engine.SetMode(ES_MODE_ENDED);
  sim.Advance(500);
  EXPECT_EQ(LastTold().title, "b") << "the playlist's next entry";
}

TEST_F(MediaControls, APausedTrackIsNeitherRestartedNorFollowedByTheNextEntry) {
  for (const bool folderPlays : {false, true}) {
    SCOPED_TRACE(folderPlays ? "a folder" : "a single file");
    if (folderPlays) {
      MusicBox();
    } else {
      PlayFile(L"/music/one.mp3");
    }
    engine.ClearCalls();
    Remote().PlayPause();
    EXPECT_EQ(Actions(), Entries{"ESPause"});
    // ESPause was merely recorded, so the test now puts the engine into the mode it would lead to.
    engine.SetMode(ES_MODE_PAUSED);
    EXPECT_EQ(Remote().Playing().status, PlaybackStatus::kPaused);

    engine.ClearCalls();
    // Five seconds cover several runs of the repeat and playlist checks. Both must take a paused
    // track as not finished.
    sim.Advance(5000);
    EXPECT_EQ(Actions(), Entries{}) << "while paused";
    engine.ClearCalls();
    // The same command now gives ESResume and no new start, so the track would go on from where it
    // was paused.
    Remote().PlayPause();
    EXPECT_EQ(Actions(), Entries{"ESResume"});
  }
}

TEST_F(MediaControls, NextAndPreviousMoveThroughTheFolderAndWrapAround) {
  MusicBox();
  ASSERT_EQ(Started(), (std::vector<std::string>{"a.mp3"}));
  engine.ClearCalls();
  // Starting at a, the four commands lead to b, back to a, over the front to c, and over the end
  // to a again.
  Remote().Next();
  Remote().Previous();
  Remote().Previous();  // before the first: the last
  Remote().Next();      // after the last: the first
  EXPECT_EQ(Started(), (std::vector<std::string>{"b.mp3", "a.mp3", "c.mp3", "a.mp3"}));
  const Entries actions = Actions();
  EXPECT_EQ(std::count(actions.begin(), actions.end(), "ESClose"), 4)
      << "each entry closes the one before it";
  EXPECT_TRUE(sim.errorBoxes.empty());

  // The playlist goes on from the entry skipped to.
  engine.ClearCalls();
  engine.SetMode(ES_MODE_ENDED);
  // The last skip led to a, so the playlist check goes on with b.
  sim.Advance(500);
  EXPECT_EQ(Started(), (std::vector<std::string>{"b.mp3"}));
}

TEST_F(MediaControls, NextAndPreviousOnASingleFileStartItAgainWithoutOpeningItAgain) {
  for (const bool next : {true, false}) {
    // Played anew in both rounds, so Next and Previous start from the same state.
    PlayFile(L"/music/one.mp3");
    engine.ClearCalls();
    if (next) {
      Remote().Next();
    } else {
      Remote().Previous();
    }
    // A stop and then the part of the start sequence that follows ESOpen. The file stays open, so
    // neither its name nor ESOpen appears.
    EXPECT_EQ(Actions(), (Entries{"ESStop", "ESSetDevNum", "ESInitStream", "ESSetLimits",
                                  "ESSetLimits", "ESPlay"}))
        << (next ? "Next" : "Previous");
    EXPECT_TRUE(Form1->Timer->Enabled());
  }
}

TEST_F(MediaControls, NothingToSkipOnceStoppedOrBeforeAnythingPlayed) {
  // Nothing is open yet, so these commands have to return without touching the engine or showing
  // an error.
  Remote().Next();
  Remote().Previous();
  Remote().Play();
  Remote().Pause();
  EXPECT_EQ(Actions(), Entries{}) << "before anything played";
  PlayFile(L"/music/one.mp3");
  ChooseMenu(L"Stop Music");
  engine.SetMode(ES_MODE_STOPPED);
  engine.ClearCalls();
  // Play is left out of this second round, because it does have an effect on stopped music: it
  // starts it again.
  Remote().Next();
  Remote().Previous();
  Remote().Pause();
  EXPECT_EQ(Actions(), Entries{});
  EXPECT_TRUE(sim.errorBoxes.empty());
}

TEST_F(MediaControls, StopIsStopMusicAndPlayStartsTheStoppedMusicAgain) {
  PlayFile(L"/music/one.mp3");
  engine.ClearCalls();
  Remote().Stop();
  EXPECT_EQ(Actions(), Entries{"ESStop"});
  // Both timers have to stop with the music, or the repeat or the playlist would start it again.
  EXPECT_FALSE(Form1->Timer->Enabled());
  EXPECT_FALSE(Form1->Timer2->Enabled());
  engine.SetMode(ES_MODE_STOPPED);

  engine.ClearCalls();
  Remote().Play();
  EXPECT_EQ(Actions(), (Entries{"ESStop", "ESSetDevNum", "ESInitStream", "ESSetLimits",
                                "ESSetLimits", "ESPlay"}))
      << "the open file, not opened again";
  EXPECT_TRUE(Form1->Timer->Enabled()) << "with its repeat";
  engine.SetMode(ES_MODE_PLAYING);
  EXPECT_EQ(LastTold().loop, LoopStatus::kTrack);

  MusicBox();
  Remote().Next();  // b plays
  Remote().Stop();
  engine.SetMode(ES_MODE_STOPPED);
  engine.ClearCalls();
  // The playlist remembers its place, so Play starts b and not the folder's first entry. Unlike
  // the single file above, the entry is named to the engine again.
  Remote().Play();
  EXPECT_EQ(Started(), (std::vector<std::string>{"b.mp3"}));
  EXPECT_TRUE(Form1->Timer2->Enabled()) << "with the playlist";
}

// Covers relative seeks, which are limited to the track, and absolute ones, which are refused when
// they lie outside it.
TEST_F(MediaControls, SeeksStayInsideTheTrack) {
  PlayFile(L"/music/one.mp3");
  struct Case {
    int64_t offsetUs;
    bool moved;
    const char* setPos;  // the engine's call, or nothing
  };
  const int64_t position = int64_t{RECORDING_POSITION_MS} * 1000;
  const int64_t length = int64_t{RECORDING_SIZE_MS} * 1000;
  // The recorded position is 1234 ms and the length 5678 ms. One second on gives 2234, and one
  // second before the start is raised to 0. An offset of 4444 ms reaches the end exactly, which
  // counts as skipping and not as a seek, so SeekBy returns false.
  const Case kCases[] = {
      {1000000, true, "ESSetPos(42,2234)"},
      {-position - 1000000, true, "ESSetPos(42,0)"},  // before the start: the start
      {length - position, false, nullptr},            // to the end: the next entry
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.offsetUs);
    engine.ClearCalls();
    EXPECT_EQ(Remote().SeekBy(c.offsetUs), c.moved);
    const std::vector<std::string> calls = engine.Calls();
    const bool setPos = std::find_if(calls.begin(), calls.end(), [](const std::string& call) {
                          return call.rfind("ESSetPos", 0) == 0;
                        }) != calls.end();
    if (c.setPos) {
      EXPECT_NE(std::find(calls.begin(), calls.end(), c.setPos), calls.end());
    } else {
      EXPECT_FALSE(setPos);
      // The next entry of a single file is the file itself, so the skip ends in a new ESPlay.
      EXPECT_EQ(Actions().back(), "ESPlay") << "started again";
    }
  }

  // Both ends belong to the track, so 0 and 5678000 microseconds are accepted. One microsecond
  // beyond either end is refused and reaches the engine with no ESSetPos.
  const std::pair<int64_t, const char*> kPlaces[] = {{2500000, "ESSetPos(42,2500)"},
                                                     {0, "ESSetPos(42,0)"},
                                                     {length, "ESSetPos(42,5678)"},
                                                     {-1, nullptr},
                                                     {length + 1, nullptr}};
  for (const auto& [place, call] : kPlaces) {
    SCOPED_TRACE(place);
    engine.ClearCalls();
    EXPECT_EQ(Remote().SetPositionUs(place), call != nullptr);
    const std::vector<std::string> calls = engine.Calls();
    const auto setPos = std::find_if(calls.begin(), calls.end(), [](const std::string& made) {
      return made.rfind("ESSetPos", 0) == 0;
    });
    if (call) {
      ASSERT_NE(setPos, calls.end());
      EXPECT_EQ(*setPos, call);
    } else {
      EXPECT_EQ(setPos, calls.end());
    }
  }

  // An ended track can't be sought, so even a place inside it is refused.
  engine.SetMode(ES_MODE_ENDED);
  engine.ClearCalls();
  EXPECT_FALSE(Remote().SeekBy(1000));
  EXPECT_FALSE(Remote().SetPositionUs(1000));
  EXPECT_EQ(Actions(), Entries{});
}

// A value that is no number at all (NaN, infinite) leaves the volume as it is: muting on a
// desktop's fault would be the user's loss.
TEST_F(MediaControls, VolumeIsTheEnginesWithValuesOutsideTakenAsTheLimits) {
  const std::pair<double, const char*> kCases[] = {
      {0.5, "ESSetVolume(42,32768)"},
      {1.0, "ESSetVolume(42,65535)"},
      {0.0, "ESSetVolume(42,0)"},
      {-0.5, "ESSetVolume(42,0)"},
      {2.0, "ESSetVolume(42,65535)"},
      {std::numeric_limits<double>::quiet_NaN(), nullptr},
      {std::numeric_limits<double>::infinity(), nullptr},
      {-std::numeric_limits<double>::infinity(), nullptr},
  };
  for (const auto& [volume, call] : kCases) {
    SCOPED_TRACE(volume);
    engine.ClearCalls();
    controls.told.clear();
    Remote().SetVolume(volume);
    const std::vector<std::string> calls = engine.Calls();
    const auto setting = std::find_if(calls.begin(), calls.end(), [](const std::string& c) {
      return c.rfind("ESSetVolume(", 0) == 0;
    });
    if (call) {
      EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end());
    } else {
      EXPECT_EQ(setting, calls.end()) << *setting;
    }
    EXPECT_EQ(controls.told.size(), 1u) << "the controls look again after each command";
  }
}

TEST_F(MediaControls, OpenFileIsPlayFileWithThatFileAndAFailureIsAnErrorBox) {
  MusicBox();
  engine.ClearCalls();
  // The name has letters outside ASCII, so the test also shows that it reaches the engine as the
  // same UTF-8 text.
  Remote().OpenFile("/music/Grüße.mp3");
  EXPECT_EQ(Started(), std::vector<std::string>{"Grüße.mp3"});
  EXPECT_TRUE(Form1->Timer->Enabled());
  EXPECT_FALSE(Form1->Timer2->Enabled()) << "the playlist ends";
  engine.SetMode(ES_MODE_PLAYING);
  EXPECT_EQ(LastTold().loop, LoopStatus::kTrack);

  engine.Fail("ESOpen", ES_ERR_INPUT);
  // The mode a failed open leaves behind, set beforehand because the controls are told during the
  // command.
  engine.SetMode(ES_MODE_CLOSED);
  Remote().OpenFile("/music/broken.mp3");
  ASSERT_EQ(sim.errorBoxes.size(), 1u);
  EXPECT_EQ(LastTold().status, PlaybackStatus::kStopped);
  EXPECT_EQ(LastTold().path, "");
}

TEST_F(MediaControls, QuitIsExit) {
  Remote().Quit();
  // Quit leaves the application object in place and marks it as terminated, so it can still be
  // asked here.
  EXPECT_TRUE(app->Terminated());
}

TEST_F(MediaControls, AfterTheWindowClosedTheCommandsReachNoPlayer) {
  PlayFile(L"/music/one.mp3");
  Ornament().CloseRequest();
  // Cleared after the window has closed, so engine calls made by the closing itself do not count.
  engine.ClearCalls();
  Remote().Play();
  Remote().Next();
  Remote().OpenFile("/music/two.mp3");
  EXPECT_FALSE(Remote().SeekBy(1000));
  // Looks at the full log and not at Actions, so even a getter call would fail the test. The
  // player can still be called, but it reports that it can't be controlled.
  EXPECT_TRUE(engine.Calls().empty());
  EXPECT_FALSE(Remote().Playing().canControl);
  EXPECT_TRUE(sim.errorBoxes.empty());
}

}  // namespace
