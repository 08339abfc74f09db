// A module named "elamp.esp" planted wherever the system's library search would look for that
// bare name — the current folder, a folder on the PATH, the folder of a file chosen in the open
// dialog and the folder chosen for "MusicBox" (which the scan makes the current folder) — is never
// loaded by the real program, nor is a planted copy of the decoder library that the engine
// imports.  Each planted copy is the marker module, which leaves "<its name>.loaded" beside itself
// the moment anything loads it; the program's own engine plays all the same.  In that same setting
// the shell is handed the built-in support address and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>

#include "harness/browser_stand_in.h"
#include "harness/environment.h"
#include "harness/heard_tones.h"
#include "harness/media.h"
#include "harness/pinewink_app.h"
#include "harness/scoped_environment.h"
#include "harness/sink_recorder.h"
#include "harness/wine_paths.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr char kMark[] = "elamp.esp.loaded";

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// WINEPATH is put in front of the Windows PATH of every program Wine starts; it is set for as
// long as the object lives.
class WinePathFirst {
 public:
  explicit WinePathFirst(const fs::path& folder) : path_("WINEPATH", WindowsPath(folder)) {}

 private:
  ScopedEnvironment path_;
};

// The program started from a copy of its folder, with a marked "elamp.esp" planted in its
// current folder, on its PATH, beside the file it will play and in the folder it will scan.
class PlantedEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    E2E_REQUIRE_SOUND();
    marker_ = Win32Bin().parent_path() / "modules" / "recording-leaves-mark.esp";
    ASSERT_TRUE(fs::exists(marker_)) << marker_ << " is missing: build the win32 tree's modules";
    world_.emplace(ArtifactDir() / "world");
    program_ = CopyProgramFolder(*world_ / "program");
    current_ = Plant(*world_ / "current");
    onPath_ = Plant(*world_ / "on-path");
    songs_ = Plant(*world_ / "songs");
    // The folder browser opens on C:\deskjet when it exists, so confirming it chooses this one.
    deskjet_.emplace(DriveC() / "deskjet");
    Plant(deskjet_->Path());
    MakeToneMp3(songs_ / "song.mp3", 440, 1.5);
    MakeToneMp3(*deskjet_ / "box.mp3", 660, 1.5);
    path_.emplace(onPath_);
  }

  // The engine under its own name, and under the name of the decoder library it imports, which
  // the system would look for in the same places.
  fs::path Plant(const fs::path& folder) {
    fs::create_directories(folder);
    for (const char* name : {"elamp.esp", "libmpg123-0.dll"}) {
      fs::copy_file(marker_, folder / name, fs::copy_options::overwrite_existing);
    }
    return folder;
  }

  std::vector<fs::path> PlantedFolders() const {
    return {current_, onPath_, songs_, deskjet_->Path()};
  }

  void ExpectNoMarks() {
    for (const fs::path& folder : PlantedFolders()) {
      for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_NE(entry.path().extension(), ".loaded")
            << entry.path() << ": a planted copy was loaded";
      }
    }
  }

  std::vector<HeardTone> WaitForTone(SinkRecorder& recorder, double hertz) {
    std::vector<HeardTone> tones;
    WaitUntil([&] {
      tones = HeardTones(recorder.SoFar());
      return std::any_of(tones.begin(), tones.end(), [&](const HeardTone& tone) {
        return SamePitch(tone.frequency, hertz) && tone.Duration() >= 0.5;
      });
    });
    return tones;
  }

  Driver driver_;
  fs::path marker_;
  std::optional<ScratchFolder> world_;
  std::optional<ScratchFolder> deskjet_;
  std::optional<WinePathFirst> path_;
  fs::path program_, current_, onPath_, songs_;
};

// The control: a Windows program started like the player runs in the planted current folder with
// the planted folder first on its PATH, and a load of the bare name there does take the planted
// copies and leaves their marks.  So the player's test below can only pass by looking elsewhere.
TEST_F(PlantedEngine, ABareNameLoadInThisSettingTakesThePlantedCopies) {
  CommandResult shell = e2e::Run({"wine", "cmd", "/c", "cd & echo %PATH%"}, 60s, current_);
  ASSERT_TRUE(shell.Succeeded()) << shell.err;
  const std::string said = Lower(shell.out);
  EXPECT_NE(said.find(Lower(WindowsPath(current_))), std::string::npos) << shell.out;
  EXPECT_NE(said.find(Lower(WindowsPath(onPath_))), std::string::npos) << shell.out;

  // rundll32 loads a module by the name it is given, with the system's search.  The entry takes
  // four arguments, as rundll32 passes, and fails on the bogus handle without harm.
  const std::vector<std::string> bareLoad = {"wine", "rundll32", "elamp.esp,ESSetOutCB"};
  e2e::Run(bareLoad, 60s, current_);
  EXPECT_TRUE(fs::exists(current_ / kMark)) << "the current folder is not searched";
  e2e::Run(bareLoad, 60s, world_->Path());
  EXPECT_TRUE(fs::exists(onPath_ / kMark)) << "the PATH is not searched";
}

TEST_F(PlantedEngine, NoPlantedCopyIsLoadedAndTheProgramsOwnEnginePlays) {
  SinkRecorder recorder(NullSink(), ArtifactDir() / "sink.raw");
  Pinewink program(driver_, program_, current_);

  program.PlayFile(WindowsPath(songs_ / "song.mp3"));
  std::vector<HeardTone> tones = WaitForTone(recorder, 440);
  EXPECT_FALSE(program.CurrentErrorBox()) << "an error box after \"Play File\"";

  // The scan makes C:\deskjet the current folder, and the playlist opens its entries by bare
  // name from there.
  program.ChooseFolder();
  tones = WaitForTone(recorder, 660);
  EXPECT_FALSE(program.CurrentErrorBox()) << "an error box after \"MusicBox\"";
  // "Play File" again now that the current folder holds a planted copy.
  program.PlayFile(WindowsPath(songs_ / "song.mp3"));
  const size_t before = tones.size();
  EXPECT_TRUE(WaitUntil([&] {
    tones = HeardTones(recorder.SoFar());
    return tones.size() > before && SamePitch(tones.back().frequency, 440);
  })) << "heard: "
      << Describe(tones);

  program.App().RequestClose();
  EXPECT_TRUE(program.WaitForExit(kDeadline)) << "the program did not end on its close request";
  tones = HeardTones(recorder.Stop());
  SCOPED_TRACE("heard: " + Describe(tones));
  EXPECT_TRUE(std::any_of(tones.begin(), tones.end(),
                          [](const HeardTone& t) { return SamePitch(t.frequency, 440); }));
  EXPECT_TRUE(std::any_of(tones.begin(), tones.end(),
                          [](const HeardTone& t) { return SamePitch(t.frequency, 660); }));
  ExpectNoMarks();
}

TEST_F(PlantedEngine, TheShellIsHandedOnlyTheBuiltInSupportAddress) {
  BrowserStandIn browser(ArtifactDir());
  {
    Pinewink program(driver_, program_, current_);
    const Hwnd ornament = program.Ornament();
    program.Choose(MenuItem::kAbout);
    const Hwnd about = program.App().WaitForWindow(WindowQuery::WithTitle(kAboutTitle, true));
    // The link's middle: client (96, 40), 144 x 20, in a fixed frame with the caption on top.
    auto onLink = [&] {
      const Rect frame = driver_.Info(about).windowRect;
      const int side = (frame.Width() - 289) / 2;
      const int top = frame.Height() - 149 - side;
      return xdo::Point{frame.left + side + 96 + 24, frame.top + top + 40 + 9};
    };
    xdo::ClickAt(onLink());
    ASSERT_TRUE(WaitUntil([&] { return browser.Opened().size() == 1; }))
        << "the press on the link handed nothing to the shell";
    xdo::ClickAt(onLink());
    ASSERT_TRUE(WaitUntil([&] { return browser.Opened().size() == 2; }));

    // Playing, scanning and closing hand nothing to the shell.
    program.PlayFile(WindowsPath(songs_ / "song.mp3"));
    program.ChooseFolder();
    EXPECT_FALSE(program.CurrentErrorBox());
    driver_.Post(ornament, "WM_CLOSE");
    EXPECT_TRUE(program.WaitForExit(kDeadline)) << "the program did not end on its close request";
  }
  EXPECT_EQ(browser.Opened(), (std::vector<std::string>{kSupportSite, kSupportSite}));
  ExpectNoMarks();
}

}  // namespace
}  // namespace e2e
