// "Play File" on the real program under Wine, heard in the null sink's monitor: the chosen file
// plays, repeats at its end, stops on "Stop Music"; the double-click opens the same dialog; a
// file the engine cannot read and a missing engine end in their error boxes and the program goes
// on; ending the program while music plays is prompt.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <ostream>

#include "harness/dialog_controls.h"
#include "harness/environment.h"
#include "harness/heard_tones.h"
#include "harness/media.h"
#include "harness/pinewink_app.h"
#include "harness/sink_recorder.h"
#include "harness/ways_out.h"
#include "harness/wine_paths.h"

namespace e2e {
namespace {

constexpr unsigned kFileTypeControl = 0x470;  // cmb1, the open dialog's filter box

// The tests share one pattern: the recorder is started before the program, so the first play is
// already on the recording, and positions in it serve as the clock for what is heard. The base
// class skips nothing itself beyond what SetUp demands, and googletest builds a new fixture, with
// its own driver_, for each test.
class SingleFilePlayback : public ::testing::Test {
 protected:
  void SetUp() override { E2E_REQUIRE_SOUND(); }

  // Waits until the recording runs `seconds` past `from`, whatever is heard meanwhile.
  void WaitForRecordingPast(SinkRecorder& recorder, double from, double seconds) {
    // Time is read from the length of the recording rather than a wall clock, so the wait covers
    // sound that has really been captured. A fatal assertion needs a void function and leaves only
    // this helper, not the test that called it.
    ASSERT_TRUE(WaitUntil([&] { return recorder.SoFar().Seconds() >= from + seconds; }))
        << "the sink recording stalled";
  }

  Driver driver_;
};

TEST_F(SingleFilePlayback, ChosenFileIsHeardRepeatsAtItsEndAndStopMusicSilencesIt) {
  ScratchFolder music(ArtifactDir() / "music");
  MakeToneMp3(music / "tone.mp3", 440, 2.0);
  SinkRecorder recorder(NullSink(), ArtifactDir() / "sink.raw");
  Pinewink program(driver_);

  program.PlayFile(WindowsPath(music / "tone.mp3"));
  // Three tones mean the first play and at least two restarts, so the repeat is shown to happen
  // more than once.
  std::vector<HeardTone> tones = WaitForTones(recorder, 3);
  ASSERT_GE(tones.size(), 3u) << "heard: " << Describe(tones);

  double stopAt = 0;
  // The position is taken in seconds of the recording, the same scale as each tone's start and
  // end, so they can be subtracted from one another below.
  program.Choose(MenuItem::kStopMusic, [&] { stopAt = recorder.SoFar().Seconds(); });
  // Long enough for the track to have ended and a repeat tick to have come, had one followed.
  WaitForRecordingPast(recorder, stopAt, 3.5);
  // The finished recording is analysed afresh, because the earlier list ends before the stop and
  // cannot show whether anything followed it.
  tones = HeardTones(recorder.Stop());
  SCOPED_TRACE("heard: " + Describe(tones));

  ASSERT_GE(tones.size(), 3u);
  // The last tone is left out because the stop cuts it short. Writing i + 1 < size() also avoids
  // the unsigned wrap that size() - 1 would give on an empty list.
  for (size_t i = 0; i + 1 < tones.size(); ++i) {
    EXPECT_TRUE(SamePitch(tones[i].frequency, 440)) << "tone " << i;
    double plays = PlaysIn(tones[i], 2.0);
    // One tone may span several plays, so both the length and the tolerance grow with the count:
    // one play must last 2.0 s within 0.1, two run together 4.0 s within 0.2.
    EXPECT_NEAR(tones[i].Duration(), 2.0 * plays, 0.1 * plays)
        << "every play but the stopped one is whole";
  }
  std::vector<double> gaps = GapsBetween(tones);
  for (size_t i = 0; i < gaps.size(); ++i) {
    EXPECT_LE(gaps[i], 1.2) << "restart " << i + 1 << " came late";
    std::cout << "[ measured ] gap between the end and the restart: " << gaps[i] * 1000 << " ms\n";
    RecordProperty("restart_gap_ms_" + std::to_string(i + 1), static_cast<int>(gaps[i] * 1000));
  }
  std::cout << "[ measured ] \"Stop Music\" to silence: " << (tones.back().end - stopAt) * 1000
            << " ms\n";
  EXPECT_LE(tones.back().end, stopAt + 0.3) << "\"Stop Music\" at " << stopAt << " s";
  // A restart after the stop would become the last tone. With the stop at 7.0 s and a restart at
  // 8.0 s, its start fails here and its end fails the check above.
  EXPECT_LT(tones.back().start, stopAt) << "a restart followed \"Stop Music\"";
}

TEST_F(SingleFilePlayback, RepeatAndTwinkleGoOnWhileTheOpenDialogIsUpAndCancelChangesNothing) {
  ScratchFolder music(ArtifactDir() / "music");
  MakeToneMp3(music / "tone.mp3", 440, 1.0);
  SinkRecorder recorder(NullSink(), ArtifactDir() / "sink.raw");
  Pinewink program(driver_);
  program.PlayFile(WindowsPath(music / "tone.mp3"));
  ASSERT_FALSE(WaitForTones(recorder, 1).empty()) << "nothing played";

  program.Choose(MenuItem::kPlayFile);
  Hwnd dialog = program.WaitForDialog("Open");
  // Counted only once the dialog is up, so earlier plays don't satisfy the wait: with 2 heard by
  // then, 4 are needed.
  size_t heardWhenOpened = HeardTones(recorder.SoFar()).size();
  std::vector<HeardTone> tones = WaitForTones(recorder, heardWhenOpened + 2);
  EXPECT_GE(tones.size(), heardWhenOpened + 2)
      << "the repeat stalled while the dialog was up: " << Describe(tones);
  EXPECT_TRUE(program.Twinkles()) << "the twinkle stalled while the dialog was up";

  PressButton(driver_, dialog, kIdCancel);
  ASSERT_TRUE(program.WaitDialogGone(dialog));
  // A new baseline after the dialog has gone, so that a tone heard under it is not taken for a
  // repeat after the cancel.
  size_t heardWhenCancelled = HeardTones(recorder.SoFar()).size();
  tones = WaitForTones(recorder, heardWhenCancelled + 1);
  ASSERT_GT(tones.size(), heardWhenCancelled) << "the repeat ended with the cancel";
  EXPECT_TRUE(SamePitch(tones.back().frequency, 440)) << Describe(tones);
  EXPECT_FALSE(program.CurrentErrorBox());
}

TEST_F(SingleFilePlayback, DoubleClickOpensTheSameDialogAndAFileWithACyrillicNamePlays) {
  ScratchFolder music(ArtifactDir() / "music");
  const std::filesystem::path song = music / "Ёлочка — песня.mp3";
  MakeToneMp3(song, 660, 1.0);
  SinkRecorder recorder(NullSink(), ArtifactDir() / "sink.raw");
  Pinewink program(driver_);

  program.Choose(MenuItem::kPlayFile);
  Hwnd fromMenu = program.WaitForDialog("Open");
  // The filter text identifies the dialog, since the title "Open" alone would not show that both
  // routes lead to the same one.
  std::string menuFilter = RequireControl(driver_, fromMenu, "ComboBox", kFileTypeControl).text;
  PressButton(driver_, fromMenu, kIdCancel);
  // The first dialog must be gone before the double-click, or the next wait for "Open" could find
  // it again.
  ASSERT_TRUE(program.WaitDialogGone(fromMenu));

  xdo::DoubleClickAt(program.TreePoint());
  Hwnd fromDoubleClick = program.WaitForDialog("Open");
  EXPECT_EQ(RequireControl(driver_, fromDoubleClick, "ComboBox", kFileTypeControl).text,
            menuFilter);
  // Without this, two empty filter texts would compare equal and prove nothing.
  EXPECT_FALSE(menuFilter.empty());
  program.ConfirmOpenDialog(fromDoubleClick, WindowsPath(song));

  // The first play is whole once the repeat has begun the next.
  std::vector<HeardTone> tones = WaitForTones(recorder, 2);
  ASSERT_FALSE(tones.empty()) << "nothing heard";
  EXPECT_TRUE(SamePitch(tones[0].frequency, 660)) << Describe(tones);
  // A play lasts one second, so the number of plays is also the expected length in seconds.
  EXPECT_NEAR(tones[0].Duration(), PlaysIn(tones[0], 1.0), 0.1) << Describe(tones);
}

TEST_F(SingleFilePlayback, FileThatIsNotMp3GivesTheEnginesErrorBoxAndTheProgramGoesOn) {
  ScratchFolder music(ArtifactDir() / "music");
  WriteFile(music / "notes.txt", "Shopping: candles, apples, a star for the top.\n");
  MakeToneMp3(music / "tone.mp3", 440, 1.0);
  SinkRecorder recorder(NullSink(), ArtifactDir() / "sink.raw");
  Pinewink program(driver_);

  program.PlayFile(WindowsPath(music / "notes.txt"));
  ErrorBox box = program.WaitForErrorBox();
  EXPECT_EQ(box.text, "Input stream failure.");
  program.Dismiss(box);

  EXPECT_TRUE(program.Twinkles());
  program.PlayFile(WindowsPath(music / "tone.mp3"));
  std::vector<HeardTone> tones = WaitForTones(recorder, 1, 0.5);
  ASSERT_FALSE(tones.empty()) << "the good file after the bad one was not heard";
  EXPECT_TRUE(SamePitch(tones[0].frequency, 440)) << Describe(tones);
  // Looked for only after the good file is heard, which gives a late box time to appear.
  EXPECT_FALSE(program.CurrentErrorBox()) << "a second box followed";
}

TEST_F(SingleFilePlayback, WithoutTheEngineModuleTheStartUpBoxSaysSoAndTheTreeStillTwinkles) {
  std::filesystem::path bin = CopyProgramFolder(ArtifactDir() / "program", "elamp.esp");
  Pinewink program(driver_, bin);

  // Nothing has been chosen from the menu yet, so this box comes from starting up and not from an
  // attempt to play.
  ErrorBox box = program.WaitForErrorBox();
  EXPECT_EQ(box.text, "Failed to load or initialize decoder module.");
  program.Dismiss(box);

  EXPECT_TRUE(driver_.Info(program.Ornament()).visible);
  EXPECT_TRUE(program.Twinkles());
  EXPECT_TRUE(program.MenuOpens());
  EXPECT_FALSE(program.CurrentErrorBox()) << "the repeat check must not raise a box every tick";
}

// Inherits the sound requirement and driver_, and adds the way out as the parameter that TEST_P
// reads through GetParam().
class EndingWhilePlaying : public SingleFilePlayback,
                           public ::testing::WithParamInterface<WayOut> {};

TEST_P(EndingWhilePlaying, EndsTheProcessWithinOneSecond) {
  ScratchFolder music(ArtifactDir() / "music");
  MakeToneMp3(music / "tone.mp3", 440, 2.0);
  SinkRecorder recorder(NullSink(), ArtifactDir() / "sink.raw");
  Pinewink program(driver_);
  program.PlayFile(WindowsPath(music / "tone.mp3"));
  // The program must be heard playing first, otherwise the ending would be timed on an idle one.
  ASSERT_FALSE(WaitForTones(recorder, 1, 0.3).empty()) << "nothing played";

  std::optional<std::chrono::milliseconds> took = EndTimed(program, GetParam());
  // An empty result means the process never ended in time, and must stop the test before took is
  // dereferenced. An ending of 1500 ms passes here, is printed, and fails the limit below.
  ASSERT_TRUE(took) << "still running 10 s later";
  std::cout << "[ measured ] " << GetParam().name << " to process end: " << took->count()
            << " ms\n";
  EXPECT_LE(*took, 1000ms);
}

// Makes a separate test of each entry in kWaysOut, so one slow way out does not hide the others.
INSTANTIATE_TEST_SUITE_P(WaysOut, EndingWhilePlaying, ::testing::ValuesIn(kWaysOut), WayOutName);

}  // namespace
}  // namespace e2e
