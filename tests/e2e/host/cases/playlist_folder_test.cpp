// "MusicBox" on the real program under Wine, heard in the null sink's monitor: the files of the
// folder chosen in the real folder browser play in alphabetical order, letter case ignored, and
// start again after the last; "Stop Music" ends it; a folder named outside the ANSI code page
// works; the browser opens on the folder confirmed last.
#include <gtest/gtest.h>

#include <iostream>
#include <optional>

#include "harness/dialog_controls.h"
#include "harness/environment.h"
#include "harness/heard_tones.h"
#include "harness/media.h"
#include "harness/pinewink_app.h"
#include "harness/sink_recorder.h"
#include "harness/typing.h"
#include "harness/wine_paths.h"

namespace e2e {
namespace {

constexpr unsigned kVkRight = 0x27;
constexpr unsigned kTitleControl = 0x3742;   // the browser's text above the tree
constexpr unsigned kStatusControl = 0x3743;  // its status line

class FolderPlaylist : public ::testing::Test {
 protected:
  void SetUp() override {
    E2E_REQUIRE_SOUND();
    // The browser opens on C:\deskjet when it exists: the user's music is there.
    deskjet_.emplace(DriveC() / "deskjet");
  }

  // A.MP3 (440 Hz), b.mp3 (660 Hz) and c.mp3 (880 Hz), a second each, in the folder the browser
  // opens on.  Named so that neither the file system's order nor a case-sensitive sort gives
  // A, b, c.
  void MakeThreeTones() {
    MakeToneMp3(*deskjet_ / "b.mp3", 660, 1.0);
    MakeToneMp3(*deskjet_ / "A.MP3", 440, 1.0);
    MakeToneMp3(*deskjet_ / "c.mp3", 880, 1.0);
  }

  // In the browser's tree, from the selected folder to its first subfolder.
  static void IntoFirstSubfolder(Pinewink& program, Hwnd tree) {
    program.PressKeyIn(tree, kVkRight);  // expands the selected folder
    program.PressKeyIn(tree, kVkRight);  // moves to its first child
  }

  // Dismisses every error box that comes until none has come for `quiet`, and returns their
  // texts in order.
  static std::vector<std::string> DismissBoxesUntilQuiet(Pinewink& program,
                                                         std::chrono::milliseconds quiet) {
    std::vector<std::string> texts;
    for (;;) {
      std::optional<ErrorBox> box;
      if (!WaitUntil([&] { return (box = program.CurrentErrorBox()).has_value(); }, quiet)) {
        return texts;
      }
      texts.push_back(box->text);
      program.Dismiss(*box);
    }
  }

  Driver driver_;
  std::optional<ScratchFolder> deskjet_;
};

TEST_F(FolderPlaylist, PlaysTheFilesInAlphabeticalOrderAndStartsAgainUntilStopMusic) {
  MakeThreeTones();
  SinkRecorder recorder(NullSink(), ArtifactDir() / "sink.raw");
  Pinewink program(driver_);

  program.ChooseFolder();
  std::vector<HeardTone> tones = WaitForTones(recorder, 4);
  ASSERT_GE(tones.size(), 4u) << "heard: " << Describe(tones);
  double stopAt = 0;
  program.Choose(MenuItem::kStopMusic, [&] { stopAt = recorder.SoFar().Seconds(); });
  ASSERT_TRUE(WaitUntil([&] { return recorder.SoFar().Seconds() >= stopAt + 2.5; }));
  tones = HeardTones(recorder.Stop());
  SCOPED_TRACE("heard: " + Describe(tones));

  const double expected[] = {440, 660, 880, 440};
  ASSERT_GE(tones.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_TRUE(SamePitch(tones[i].frequency, expected[i])) << "entry " << i;
  }
  std::vector<double> gaps = GapsBetween(tones);
  for (size_t i = 0; i < gaps.size(); ++i) {
    std::cout << "[ measured ] gap between entries " << i << " and " << i + 1 << ": "
              << gaps[i] * 1000 << " ms\n";
    RecordProperty("entry_gap_ms_" + std::to_string(i + 1), static_cast<int>(gaps[i] * 1000));
    EXPECT_LE(gaps[i], 0.8) << "one tick of 500 ms and the time to open the next entry";
  }
  std::cout << "[ measured ] \"Stop Music\" to silence: " << (tones.back().end - stopAt) * 1000
            << " ms\n";
  EXPECT_LE(tones.back().end, stopAt + 0.3) << "\"Stop Music\" at " << stopAt << " s";
  EXPECT_LT(tones.back().start, stopAt) << "an entry started after \"Stop Music\"";
}

TEST_F(FolderPlaylist, GoesOnWhileTheFolderBrowserIsUpAndACancelLeavesItsOrder) {
  MakeThreeTones();
  SinkRecorder recorder(NullSink(), ArtifactDir() / "sink.raw");
  Pinewink program(driver_);
  program.ChooseFolder();
  ASSERT_FALSE(WaitForTones(recorder, 1).empty()) << "nothing played";

  program.Choose(MenuItem::kMusicBox);
  Hwnd dialog = program.WaitForDialog("Browse for Folder");
  std::vector<HeardTone> tones = WaitForTones(recorder, 3);
  EXPECT_GE(tones.size(), 3u) << "the playlist stalled while the browser was up";
  PressButton(driver_, dialog, kIdCancel);
  ASSERT_TRUE(program.WaitDialogGone(dialog));

  tones = WaitForTones(recorder, 5);
  SCOPED_TRACE("heard: " + Describe(tones));
  const double expected[] = {440, 660, 880, 440, 660};
  ASSERT_GE(tones.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_TRUE(SamePitch(tones[i].frequency, expected[i])) << "entry " << i;
  }
}

TEST_F(FolderPlaylist, BrowserIsCentredTitledAndOffersOkOnlyForFileSystemFolders) {
  Pinewink program(driver_);
  program.Choose(MenuItem::kMusicBox);
  Hwnd dialog = program.WaitForDialog("Browse for Folder");

  Rect box = driver_.Info(dialog).windowRect;
  EXPECT_NEAR(box.left + box.Width() / 2, driver_.Metric("SM_CXSCREEN") / 2, 1) << box;
  EXPECT_NEAR(box.top + box.Height() / 2, driver_.Metric("SM_CYSCREEN") / 2, 1) << box;
  EXPECT_EQ(RequireControl(driver_, dialog, "Static", kTitleControl).text,
            "Select Music Directory");
  EXPECT_EQ(RequireControl(driver_, dialog, "Static", kStatusControl).text, "");
  auto okEnabled = [&] { return RequireControl(driver_, dialog, "Button", kIdOk).enabled; };
  EXPECT_TRUE(okEnabled()) << "C:\\deskjet is selected";

  // As a user: a click into the tree's first row (the desktop, a file-system folder), then
  // typing the start of a virtual item's name, then Home back to the desktop.
  Rect tree = driver_.Info(RequireControl(driver_, dialog, "SysTreeView32").hwnd).windowRect;
  xdo::ClickAt({tree.left + 45, tree.top + 8});
  EXPECT_TRUE(WaitUntil(okEnabled)) << "the desktop is a file-system folder";
  xdo::Type("My Computer");
  EXPECT_TRUE(WaitUntil([&] { return !okEnabled(); })) << "OK stays enabled on My Computer";
  xdo::Key("Home");
  EXPECT_TRUE(WaitUntil(okEnabled));

  PressButton(driver_, dialog, kIdCancel);
  EXPECT_TRUE(program.WaitDialogGone(dialog));
  EXPECT_FALSE(program.CurrentErrorBox());
}

TEST_F(FolderPlaylist, FolderWithANonAnsiNameWorksAndTheBrowserOpensOnItTheNextTime) {
  // C:\deskjet itself holds a different tone, so hearing it would show the wrong folder.
  MakeToneMp3(*deskjet_ / "deskjet.mp3", 440, 1.0);
  const std::filesystem::path songs = *deskjet_ / "Песни 歌 ♫";
  std::filesystem::create_directories(songs);
  MakeToneMp3(songs / "одна.mp3", 523, 1.0);
  MakeToneMp3(songs / "две.mp3", 784, 1.0);
  SinkRecorder recorder(NullSink(), ArtifactDir() / "sink.raw");
  Pinewink program(driver_);

  program.ChooseFolder([&](Hwnd tree) { IntoFirstSubfolder(program, tree); });
  std::vector<HeardTone> tones = WaitForTones(recorder, 1);
  ASSERT_FALSE(tones.empty()) << "nothing heard from the chosen folder";
  // "две" sorts before "одна".
  EXPECT_TRUE(SamePitch(tones[0].frequency, 784)) << Describe(tones);
  program.Choose(MenuItem::kStopMusic);

  size_t heardBefore = 0;
  ASSERT_TRUE(WaitUntil([&] {
    // Silence for a moment: the stopped entry has ended in the recording.
    std::vector<HeardTone> now = HeardTones(recorder.SoFar());
    heardBefore = now.size();
    return recorder.SoFar().Seconds() > now.back().end + 0.5;
  }));

  program.ChooseFolder();  // confirms whatever the browser selected when it opened
  tones = WaitForTones(recorder, heardBefore + 1);
  ASSERT_GT(tones.size(), heardBefore) << "nothing heard the second time: " << Describe(tones);
  EXPECT_TRUE(SamePitch(tones[heardBefore].frequency, 784))
      << "the browser did not open on the folder confirmed last: " << Describe(tones);
}

TEST_F(FolderPlaylist, BrokenEntryBetweenTwoGoodOnesIsReportedOnceAndSkipped) {
  MakeToneMp3(*deskjet_ / "a.mp3", 440, 1.0);
  WriteFile(*deskjet_ / "b.mp3", RandomBytes(50000));
  MakeToneMp3(*deskjet_ / "c.mp3", 880, 1.0);
  SinkRecorder recorder(NullSink(), ArtifactDir() / "sink.raw");
  Pinewink program(driver_);

  program.ChooseFolder();
  // The box is modal, but the playlist's ticks go on inside its loop: c is heard while it is up.
  ErrorBox first = program.WaitForErrorBox();
  std::vector<std::string> boxes = {first.text};
  std::vector<HeardTone> tones;
  bool nextHeardUnderTheBox = WaitUntil([&] {
    tones = HeardTones(recorder.SoFar());
    return tones.size() >= 2 && tones[1].Duration() > 0.3;
  });
  EXPECT_TRUE(nextHeardUnderTheBox) << "the playlist stalled while the box was up";
  program.Dismiss(first);
  WaitUntil([&] {
    if (std::optional<ErrorBox> box = program.CurrentErrorBox()) {
      boxes.push_back(box->text);
      program.Dismiss(*box);
    }
    tones = HeardTones(recorder.SoFar());
    return tones.size() >= 3 && tones[2].Duration() > 0.3;
  });
  program.Choose(MenuItem::kStopMusic);
  SCOPED_TRACE("heard: " + Describe(tones));

  ASSERT_GE(tones.size(), 3u);
  EXPECT_TRUE(SamePitch(tones[0].frequency, 440));
  EXPECT_TRUE(SamePitch(tones[1].frequency, 880)) << "the entry after the broken one";
  EXPECT_TRUE(SamePitch(tones[2].frequency, 440)) << "the list starts again";
  EXPECT_EQ(boxes[0], "Input stream failure.");
  EXPECT_LE(boxes.size(), 2u) << "reported more than once a round";
}

TEST_F(FolderPlaylist, FolderOfOnlyBrokenFilesIsReportedOnceEachAndStops) {
  WriteFile(*deskjet_ / "x.mp3", RandomBytes(50000, 1));
  WriteFile(*deskjet_ / "y.mp3", RandomBytes(50000, 2));
  Pinewink program(driver_);

  program.ChooseFolder();
  std::vector<std::string> boxes = DismissBoxesUntilQuiet(program, 3s);
  EXPECT_EQ(boxes, (std::vector<std::string>{"Input stream failure.", "Input stream failure."}))
      << "one box for each entry, then the playlist stops";
  EXPECT_TRUE(program.Twinkles());
  EXPECT_TRUE(program.MenuOpens());
}

}  // namespace
}  // namespace e2e
