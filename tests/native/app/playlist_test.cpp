// "MusicBox": the folder playlist over real folders, against the recording engine, in virtual
// time.
#include <elamp.h>

#include <filesystem>
#include <fstream>

#include "EngineRecorder.h"
#include "ProgramFixture.h"
#include "forms/FileCtrl.h"
#include "forms/Text.h"
#include "forms/Timer.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own under the system's temporary folder, removed at the end.
struct MusicFolder {
  explicit MusicFolder(const std::string& name) {
    path = fs::temp_directory_path() /
           ("pinewink-" + name + "-" +
            std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~MusicFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path Add(const std::string& name) const {
    fs::create_directories((path / name).parent_path());
    std::ofstream(path / name) << "not really an mp3";
    return path / name;
  }
  std::wstring Full(const std::string& name) const { return (path / name).wstring(); }
  fs::path path;
};

class Playlist : public ProgramFixture {
 protected:
  Playlist() {
    Start();
    engine.ClearCalls();
  }
  void MusicBox(const fs::path& folder, unsigned msUp = 0) {
    sim.ScriptFolderDialog(folder.wstring(), msUp);
    ChooseMenu(L"MusicBox");
  }
  // The file names handed to the engine, in order.
  std::vector<std::string> Started() const {
    std::vector<std::string> names;
    const std::vector<std::string> calls = engine.Calls();
    for (size_t i = 0; i < calls.size(); ++i) {
      // The start sequence assigns the name, then Open sends it again: count the first only.
      if (calls[i].rfind("ESSetInputName(", 0) == 0 &&
          (i + 1 < calls.size() && calls[i + 1].rfind("ESSetInputMode", 0) == 0)) {
        const std::string& c = calls[i];
        const size_t q = c.find('"');
        names.push_back(fs::path(c.substr(q + 1, c.rfind('"') - q - 1)).filename().string());
      }
    }
    return names;
  }
  // The ornament receives a close request this long from now, once.
  void CloseRequestAfter(unsigned ms) {
    closeTimer_ = sim.StartTimer(ms, [this] {
      sim.StopTimer(closeTimer_);
      Ornament().CloseRequest();
    });
  }
  forms::TimerId closeTimer_ = 0;
  // Lets the current entry end and gives the playlist its next tick.
  void EndTrack() {
    engine.SetMode(ES_MODE_ENDED);
    sim.Advance(500);
    engine.SetMode(ES_MODE_PLAYING);
  }
  EngineRecorder engine;
};

using Names = std::vector<std::string>;

TEST_F(Playlist, PlaysTheFolderInAlphabeticalOrderWithoutEnd) {
  MusicFolder music("order");
  for (const char* name : {"b.mp3", "A.MP3", "c.Mp3"}) music.Add(name);
  MusicBox(music.path);
  engine.SetMode(ES_MODE_PLAYING);
  sim.Advance(2000);  // still playing: nothing new starts
  for (int i = 0; i < 4; ++i) EndTrack();
  EXPECT_EQ(Started(), (Names{"A.MP3", "b.mp3", "c.Mp3", "A.MP3", "b.mp3"}));
  EXPECT_TRUE(Form1->Timer2->Enabled());
  EXPECT_FALSE(Form1->Timer->Enabled());
  // The entries are full paths from the scanned folder, and the scan made it the current one.
  EXPECT_NE(engine.Calls()[1].find(forms::ToUtf8(music.Full("A.MP3"))), std::string::npos);
  EXPECT_EQ(fs::path(sim.CurrentDir()), fs::canonical(music.path));
}

TEST_F(Playlist, OnlyPlainVisibleMp3FilesOfTheFolderItselfAreEntries) {
  MusicFolder music("entries");
  music.Add("one.mp3");
  music.Add("two.MP3");
  music.Add(".hidden.mp3");
  sim.hiddenFiles.insert(music.Add("marked hidden.mp3").wstring());
  sim.systemFiles.insert(music.Add("system.mp3").wstring());
  music.Add("sub/inner.mp3");
  fs::create_directories(music.path / "folder.mp3");
  music.Add("notes.txt");
  music.Add("x.mp3a");
  MusicBox(music.path);
  EXPECT_EQ(TrackCount, 2);
  ASSERT_EQ(Form1->FileListBox1->Count(), 2);
  EXPECT_EQ(Form1->FileListBox1->Item(0), L"one.mp3");
  EXPECT_EQ(Form1->FileListBox1->Item(1), L"two.MP3");
}

TEST_F(Playlist, ASingleEntryIsClosedAndPlayedAgainAfterEachEnd) {
  MusicFolder music("single");
  music.Add("only.mp3");
  MusicBox(music.path);
  EndTrack();
  EndTrack();
  EXPECT_EQ(Started(), (Names{"only.mp3", "only.mp3", "only.mp3"}));
  int closes = 0;
  for (const std::string& e : engine.Entries()) closes += e == "ESClose";
  EXPECT_EQ(closes, 2);
}

TEST_F(Playlist, AnEmptyFolderSilencesWhatPlaysAndTheTickSwitchesItselfOff) {
  MusicFolder music("full");
  music.Add("a.mp3");
  MusicFolder empty("empty");
  // A single file repeating, then the empty folder.
  sim.ScriptOpenDialog(music.Full("a.mp3"));
  ChooseMenu(L"Play File");
  engine.SetMode(ES_MODE_PLAYING);
  Form1->Timer2->SetEnabled(true);
  engine.ClearCalls();
  MusicBox(empty.path);
  EXPECT_EQ(engine.Entries(), (Entries{"ESGetPlayerMode", "ESClose"}));
  EXPECT_EQ(TrackCount, 0);
  EXPECT_EQ(TrackIndex, 0);
  EXPECT_FALSE(Form1->Timer->Enabled());
  EXPECT_TRUE(Form1->Timer2->Enabled());
  sim.Advance(500);
  EXPECT_FALSE(Form1->Timer2->Enabled());
}

TEST_F(Playlist, CancellingTheFolderDialogChangesNothing) {
  MusicFolder music("cancel");
  for (const char* name : {"a.mp3", "b.mp3"}) music.Add(name);
  MusicBox(music.path);
  engine.SetMode(ES_MODE_PLAYING);
  engine.ClearCalls();
  sim.ScriptFolderDialog(std::nullopt);
  ChooseMenu(L"MusicBox");
  EXPECT_EQ(engine.Entries(), Entries{});
  EXPECT_EQ(TrackIndex, 1);
  EXPECT_TRUE(Form1->Timer2->Enabled());
  EndTrack();
  EXPECT_EQ(Started(), (Names{"b.mp3"}));
}

TEST_F(Playlist, CancellingTheOpenDialogLetsThePlaylistGoOn) {
  MusicFolder music("cancelopen");
  for (const char* name : {"a.mp3", "b.mp3"}) music.Add(name);
  MusicBox(music.path);
  engine.SetMode(ES_MODE_PLAYING);
  sim.ScriptOpenDialog(std::nullopt);
  ChooseMenu(L"Play File");
  EXPECT_TRUE(Form1->Timer2->Enabled());
  EndTrack();
  EXPECT_EQ(Started(), (Names{"a.mp3", "b.mp3"}));
}

TEST_F(Playlist, ChoosingAFileEndsARunningPlaylistForGood) {
  MusicFolder music("ended");
  for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) music.Add(name);
  MusicBox(music.path);
  engine.SetMode(ES_MODE_PLAYING);
  sim.ScriptOpenDialog(music.Full("c.mp3"));
  ChooseMenu(L"Play File");
  EXPECT_FALSE(Form1->Timer2->Enabled());
  for (int end = 0; end < 3; ++end) EndTrack();  // the chosen file repeats; no entry follows it
  EXPECT_EQ(Started(), (Names{"a.mp3", "c.mp3"}));
  EXPECT_FALSE(Form1->Timer2->Enabled());
}

// A close request can come while a dialog is up, whose loop goes on dispatching; the choice
// made in the dialog afterwards reaches no player, and a second close request finds none.
TEST_F(Playlist, AChoiceMadeAfterACloseRequestReachesNoPlayer) {
  MusicFolder music("closed");
  music.Add("a.mp3");
  CloseRequestAfter(100);
  sim.ScriptOpenDialog(music.Full("a.mp3"), 200);
  ChooseMenu(L"Play File");
  EXPECT_EQ(engine.Entries(),
            (Entries{"ESGetName", "ESGetName", "ESGetExts", "ESGetExts", "ESDeInitModule"}));
  EXPECT_TRUE(app->Terminated());
  engine.ClearCalls();
  CloseRequestAfter(100);
  sim.ScriptFolderDialog(music.path.wstring(), 200);
  ChooseMenu(L"MusicBox");
  Exit();
  EXPECT_EQ(engine.Entries(), Entries{});
  EXPECT_TRUE(sim.errorBoxes.empty());
}

TEST_F(Playlist, AnotherChoiceRestartsAtTheFirstEntryOfANewReading) {
  MusicFolder music("again");
  for (const char* name : {"b.mp3", "c.mp3"}) music.Add(name);
  MusicBox(music.path);
  EndTrack();
  music.Add("a.mp3");  // added since the first reading
  engine.SetMode(ES_MODE_PLAYING);
  MusicBox(music.path);
  EXPECT_EQ(TrackCount, 3);
  EXPECT_EQ(Started(), (Names{"b.mp3", "c.mp3", "a.mp3"}));
  MusicFolder other("other");
  other.Add("z.mp3");
  MusicBox(other.path);
  EndTrack();
  EXPECT_EQ(Started(), (Names{"b.mp3", "c.mp3", "a.mp3", "z.mp3", "z.mp3"}));
}

TEST_F(Playlist, StopMusicThenMusicBoxStartsAtTheFirstEntry) {
  MusicFolder music("stop");
  for (const char* name : {"a.mp3", "b.mp3"}) music.Add(name);
  MusicBox(music.path);
  EndTrack();
  ChooseMenu(L"Stop Music");
  EXPECT_FALSE(Form1->Timer2->Enabled());
  engine.SetMode(ES_MODE_STOPPED);
  sim.Advance(5000);
  MusicBox(music.path);
  EXPECT_EQ(Started(), (Names{"a.mp3", "b.mp3", "a.mp3"}));
}

TEST_F(Playlist, TheFirstTickAtStartUpSwitchesTheTimerOffWithoutAskingThePlayer) {
  Exit();
  engine.ClearCalls();
  Start();
  const auto before = engine.Calls().size();
  EXPECT_TRUE(Form1->Timer2->Enabled());
  sim.Advance(500);
  EXPECT_FALSE(Form1->Timer2->Enabled());
  EXPECT_EQ(engine.Calls().size(), before) << ::testing::PrintToString(engine.Calls());
}

TEST_F(Playlist, ABrokenEntryIsReportedOnceAndSkipped) {
  MusicFolder music("broken");
  for (const char* name : {"a.mp3", "b broken.mp3", "c.mp3"}) music.Add(name);
  MusicBox(music.path);
  engine.Fail("ESOpen", ES_ERR_INPUT);  // b cannot be opened
  EndTrack();
  ASSERT_EQ(sim.errorBoxes.size(), 1u);
  EXPECT_EQ(sim.errorBoxes[0].text, L"Input stream failure.");
  engine.SetResult("ESOpen", 1, 0);
  engine.SetMode(ES_MODE_CLOSED);  // what an engine reads after a failed open
  sim.Advance(500);                // the next entry starts at once
  EXPECT_EQ(Started(), (Names{"a.mp3", "b broken.mp3", "c.mp3"}));
  EXPECT_EQ(sim.errorBoxes.size(), 1u);
  EXPECT_TRUE(Form1->Timer2->Enabled());
}

TEST_F(Playlist, AFolderOfOnlyBrokenFilesStopsAfterOneRound) {
  MusicFolder music("allbroken");
  for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) music.Add(name);
  engine.Fail("ESOpen", ES_ERR_INPUT);
  MusicBox(music.path);
  sim.Advance(5000);
  EXPECT_EQ(sim.errorBoxes.size(), 3u);
  EXPECT_EQ(Started(), (Names{"a.mp3", "b.mp3", "c.mp3"}));
  EXPECT_FALSE(Form1->Timer2->Enabled());
}

// A track whose output failed is reported by the next start: the entry that start was for is not
// at fault and plays at the next tick instead of being skipped unheard.
TEST_F(Playlist, AnOutputFailureIsReportedAndTheEntryItStoppedIsStillPlayed) {
  MusicFolder music("output");
  for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) music.Add(name);
  MusicBox(music.path);
  engine.Fail("ESInitStream", ES_ERR_OUTPUT);  // a's device failed; b's start reports it
  EndTrack();
  ASSERT_EQ(sim.errorBoxes.size(), 1u);
  EXPECT_EQ(sim.errorBoxes[0].text, L"Output device failure.");
  engine.SetResult("ESInitStream", 1, 0);
  engine.SetMode(ES_MODE_OPEN);  // what an engine reads after a failed InitStream
  sim.Advance(500);              // b again, at once
  EXPECT_EQ(Started(), (Names{"a.mp3", "b.mp3", "b.mp3"}));
  EndTrack();
  EXPECT_EQ(Started(), (Names{"a.mp3", "b.mp3", "b.mp3", "c.mp3"}));
  EXPECT_EQ(sim.errorBoxes.size(), 1u);
  EXPECT_TRUE(Form1->Timer2->Enabled());
}

// An output that stays broken (the sound server gone) is reported once per entry of the folder,
// as a folder of broken files is, and the playlist then stops rather than retry for ever.
TEST_F(Playlist, AnOutputThatStaysBrokenStopsThePlaylistAfterOneRoundOfTries) {
  MusicFolder music("nooutput");
  for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) music.Add(name);
  engine.Fail("ESInitStream", ES_ERR_OUTPUT);
  MusicBox(music.path);
  engine.SetMode(ES_MODE_OPEN);
  sim.Advance(5000);
  EXPECT_EQ(sim.errorBoxes.size(), 3u);
  EXPECT_EQ(Started(), (Names{"a.mp3", "a.mp3", "a.mp3"}));
  EXPECT_FALSE(Form1->Timer2->Enabled());
}

TEST_F(Playlist, AFolderThatVanishedIsReportedAndTheRunningPlaylistGoesOn) {
  MusicFolder music("running");
  for (const char* name : {"a.mp3", "b.mp3"}) music.Add(name);
  MusicBox(music.path);
  engine.SetMode(ES_MODE_PLAYING);
  engine.ClearCalls();
  MusicFolder gone("gone");
  const fs::path vanished = gone.path;
  fs::remove_all(vanished);
  MusicBox(vanished);
  ASSERT_EQ(sim.errorBoxes.size(), 1u);
  EXPECT_NE(sim.errorBoxes[0].text.find(L"Cannot open the folder"), std::wstring::npos);
  EXPECT_EQ(TrackIndex, 0);
  EXPECT_EQ(TrackCount, 2);
  EXPECT_TRUE(Form1->Timer2->Enabled());
  EXPECT_EQ(engine.Entries(), Entries{});
  EndTrack();
  EXPECT_EQ(Started(), (Names{"a.mp3"}));
}

TEST_F(Playlist, ThePlaylistAdvancesWhileTheFolderDialogIsUp) {
  MusicFolder music("dialog");
  for (const char* name : {"a.mp3", "b.mp3"}) music.Add(name);
  MusicBox(music.path);
  engine.SetMode(ES_MODE_ENDED);
  sim.ScriptFolderDialog(std::nullopt, 600);
  ChooseMenu(L"MusicBox");
  EXPECT_EQ(Started(), (Names{"a.mp3", "b.mp3"}));
}

}  // namespace
