// "MusicBox" opens its folder chooser at the folder chosen last, as the desktop's chooser shows
// it: the chooser's location field starts with that folder, so a path typed after it is taken
// from there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "sound_case.h"

namespace linux_e2e {
namespace {

using MusicBoxStart = SoundCase;

TEST_F(MusicBoxStart, TheFolderChooserStartsAtTheFolderChosenLast) {
  // Two folders side by side, each with a tone of its own.  Neither holds a folder: the
  // chooser's location field would complete a typed folder's path with its only subfolder.
  const std::filesystem::path carols = *music_ / "carols", hymns = *music_ / "hymns";
  std::filesystem::create_directories(carols);
  std::filesystem::create_directories(hymns);
  e2e::MakeToneMp3(carols / "carol.mp3", 440, 1.0);
  e2e::MakeToneMp3(hymns / "hymn.mp3", 880, 1.0);
  e2e::SinkRecorder recorder(std::getenv("PINEWINK_NULL_SINK"), ArtifactDir() / "sink.raw");
  NativePinewink& program = Start();

  ASSERT_NO_FATAL_FAILURE(MusicBox(carols));
  const std::vector<e2e::HeardTone> first = WaitForTones(recorder, 1, 0.5);
  ASSERT_FALSE(first.empty()) << "the folder chosen was not heard";
  ASSERT_TRUE(e2e::SamePitch(first.front().frequency, 440)) << e2e::Describe(first);

  // Opened again, the chooser's location field starts with the folder it shows (selected);
  // "../hymns" typed after it reaches the other folder only from the folder chosen last.  From
  // anywhere else (the music or the home folder, the program's folder) no such folder exists.
  program.Choose(MenuItem::kMusicBox);
  const std::optional<unsigned long> dialog = program.WaitForDialog(kFolderBrowserCaption);
  ASSERT_TRUE(dialog) << "no folder chooser opened the second time";
  e2e::xdo::Key("ctrl+l");
  e2e::xdo::Key("End");
  e2e::xdo::Type("../" + hymns.filename().string());
  e2e::xdo::Key("Return");
  ASSERT_TRUE(program.WaitForGone(*dialog))
      << "the chooser found no \"../hymns\" from the folder it started at: it did not start at "
      << carols;
  // From then on only the inner folder's tone: two plays of it in a row.
  const double chosenAt = recorder.SoFar().Seconds();
  std::vector<e2e::HeardTone> after;
  EXPECT_TRUE(e2e::WaitUntil([&] {
    after.clear();
    for (const e2e::HeardTone& tone : e2e::HeardTones(recorder.SoFar()))
      if (tone.start > chosenAt) after.push_back(tone);
    return after.size() >= 3;
  })) << "too little heard after the second choice: "
      << e2e::Describe(after);
  for (size_t i = 0; i + 1 < after.size(); ++i)  // the last may still be sounding
    EXPECT_TRUE(e2e::SamePitch(after[i].frequency, 880))
        << "not the folder beside the one chosen last: " << e2e::Describe(after);
}

}  // namespace
}  // namespace linux_e2e
