// The native pinewink playing through the desktop's sound server, heard in the null sink's
// monitor: "Play File" through the desktop's file chooser plays the chosen file over and over
// until "Stop Music"; "MusicBox" on a folder chosen in the desktop's folder chooser plays its
// files in alphabetical order, letter case ignored, and starts again after the last.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "sound_case.h"

namespace linux_e2e {
namespace {

using Playback = SoundCase;

TEST_F(Playback, PlayFileThroughTheFileChooserIsHeardOverAndOverUntilStopMusic) {
  e2e::MakeToneMp3(*music_ / "tone.mp3", 880, 1.0);
  e2e::SinkRecorder recorder(std::getenv("PINEWINK_NULL_SINK"), ArtifactDir() / "sink.raw");
  Start();

  ASSERT_NO_FATAL_FAILURE(PlayFile(*music_ / "tone.mp3"));
  std::vector<e2e::HeardTone> tones = WaitForTones(recorder, 2);
  ASSERT_GE(tones.size(), 2u) << "heard: " << e2e::Describe(tones);

  const double stopAt = StopMusic(recorder);
  tones = e2e::HeardTones(recorder.Stop());
  SCOPED_TRACE("heard: " + e2e::Describe(tones));
  ASSERT_GE(tones.size(), 2u);
  for (size_t i = 0; i + 1 < tones.size(); ++i) {
    EXPECT_TRUE(e2e::SamePitch(tones[i].frequency, 880)) << "tone " << i;
    // A restart that follows the end at once sounds as one tone with the play before it.
    EXPECT_NEAR(tones[i].Duration(), e2e::PlaysIn(tones[i], 1.0), 0.1)
        << "every play but the stopped one is whole";
  }
  // The repeat check ticks once a second, so a 1 s file is heard again up to about a second
  // after its end.  How long a new stream takes to be heard moves each gap by tenths of a second,
  // most under PipeWire on a busy machine, so the silence itself is bench/repeat_gap's figure;
  // here a restart must come within the ticks that follow the end.
  for (double gap : e2e::GapsBetween(tones)) {
    EXPECT_LT(gap, 2.5) << "a restart came late";
    std::cout << "[ measured ] gap between the end and the restart: " << gap * 1000 << " ms\n";
  }
  EXPECT_LE(tones.back().end, stopAt + 0.3) << "\"Stop Music\" at " << stopAt << " s";
  EXPECT_LT(tones.back().start, stopAt) << "a restart followed \"Stop Music\"";
}

TEST_F(Playback, RepeatAndTwinkleGoOnWhileTheFileChooserOrTheMenuIsUp) {
  e2e::MakeToneMp3(*music_ / "tone.mp3", 880, 1.0);
  e2e::SinkRecorder recorder(std::getenv("PINEWINK_NULL_SINK"), ArtifactDir() / "sink.raw");
  NativePinewink& program = Start();
  // Into the screen's top-left corner, where neither the chooser nor the menu covers the tree.
  const e2e::xdo::Point from = program.TreePixel();
  const XRect start = display_->ScreenRect(program.Tree());
  e2e::xdo::Drag(from, {from.x - start.left + 10, from.y - start.top + 10}, 8);
  ASSERT_TRUE(e2e::WaitUntil([&] { return display_->ScreenRect(program.Tree()).left == 10; }));
  PlayFile(*music_ / "tone.mp3");
  ASSERT_FALSE(WaitForTones(recorder, 1).empty()) << "nothing played";

  program.Choose(MenuItem::kPlayFile);
  const std::optional<unsigned long> dialog = program.WaitForDialog("Open");
  ASSERT_TRUE(dialog) << "no file chooser opened";
  size_t heard = e2e::HeardTones(recorder.SoFar()).size();
  std::vector<e2e::HeardTone> tones = WaitForTones(recorder, heard + 2);
  EXPECT_GE(tones.size(), heard + 2)
      << "the repeat stalled while the chooser was up: " << e2e::Describe(tones);
  const XRect chooser = display_->OuterRect(display_->TopLevelOf(*dialog));
  EXPECT_TRUE(program.Twinkles()) << "the twinkle stalled while the chooser was up; chooser at "
                                  << chooser.left << "," << chooser.top << " to " << chooser.right
                                  << "," << chooser.bottom;
  e2e::xdo::Key("Escape");
  ASSERT_TRUE(program.WaitForGone(*dialog)) << "Escape left the chooser up";

  // Opened low on the tree, the menu hangs below most of it.
  e2e::xdo::RightClickAt(program.TreePixel(kTreeHeight * 3 / 4));
  const std::optional<unsigned long> menu = program.WaitForMenu();
  ASSERT_TRUE(menu) << "no menu opened";
  heard = e2e::HeardTones(recorder.SoFar()).size();
  tones = WaitForTones(recorder, heard + 2);
  EXPECT_GE(tones.size(), heard + 2)
      << "the repeat stalled while the menu was open: " << e2e::Describe(tones);
  EXPECT_TRUE(program.Twinkles(display_->OuterRect(*menu)))
      << "the twinkle stalled while the menu was open";
  e2e::xdo::Key("Escape");
  EXPECT_TRUE(program.WaitForGone(*menu)) << "Escape left the menu open";
}

TEST_F(Playback, MusicBoxPlaysTheFolderInAlphabeticalOrderAndStartsAgain) {
  // Named so that neither the file system's order nor a case-sensitive sort gives A, b, c.
  e2e::MakeToneMp3(*music_ / "b.mp3", 660, 1.0);
  e2e::MakeToneMp3(*music_ / "A.MP3", 440, 1.0);
  e2e::MakeToneMp3(*music_ / "c.mp3", 880, 1.0);
  e2e::SinkRecorder recorder(std::getenv("PINEWINK_NULL_SINK"), ArtifactDir() / "sink.raw");
  Start();

  ASSERT_NO_FATAL_FAILURE(MusicBox(music_->Path()));
  std::vector<e2e::HeardTone> tones = WaitForTones(recorder, 4);
  ASSERT_GE(tones.size(), 4u) << "heard: " << e2e::Describe(tones);
  StopMusic(recorder);
  tones = e2e::HeardTones(recorder.Stop());
  SCOPED_TRACE("heard: " + e2e::Describe(tones));
  const double expected[] = {440, 660, 880, 440};
  for (size_t i = 0; i < 4; ++i)
    EXPECT_TRUE(e2e::SamePitch(tones[i].frequency, expected[i])) << "tone " << i;
}

TEST_F(Playback, ExitWhilePlayingEndsTheProgramAndTheSound) {
  e2e::MakeToneMp3(*music_ / "long.mp3", 660, 20.0);
  e2e::SinkRecorder recorder(std::getenv("PINEWINK_NULL_SINK"), ArtifactDir() / "sink.raw");
  NativePinewink& program = Start();
  PlayFile(*music_ / "long.mp3");
  ASSERT_FALSE(WaitForTones(recorder, 1).empty()) << "nothing played";

  program.Choose(MenuItem::kExit);
  EXPECT_EQ(program.Process().WaitForExit(e2e::kDeadline), 0) << "the program did not end";
  const double exitedAt = recorder.SoFar().Seconds();
  ASSERT_TRUE(e2e::WaitUntil([&] { return recorder.SoFar().Seconds() >= exitedAt + 2; }))
      << "the sink recording stalled";
  const std::vector<e2e::HeardTone> tones = e2e::HeardTones(recorder.Stop());
  ASSERT_EQ(tones.size(), 1u) << e2e::Describe(tones);
  EXPECT_LT(tones[0].end, exitedAt + 0.3) << "the sound outlived the program";
  EXPECT_LT(tones[0].Duration(), 19.0) << "the file played to its end";
}

}  // namespace
}  // namespace linux_e2e
