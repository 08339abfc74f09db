// Where the native program takes its engine from: only the folder of its real executable.  A
// module file named like the engine, planted in the current folder or beside a link through
// which the program is started, is never loaded, and the program plays with its own engine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "sound_case.h"

namespace linux_e2e {
namespace {

struct EngineLocationCase {
  const char* name;
  bool startedThroughALink;  // else by the program's own path
};

const EngineLocationCase kCases[] = {
    {"StartedByItsPath", false},
    {"StartedThroughALinkInAnotherFolder", true},
};

void PrintTo(const EngineLocationCase& c, std::ostream* out) {
  *out << c.name;
}

class EngineLocation : public SoundCase, public ::testing::WithParamInterface<EngineLocationCase> {
 protected:
  // A planted module in the folder, and the file it would leave there once loaded.
  std::filesystem::path Plant(const std::filesystem::path& folder) {
    const std::filesystem::path planted = folder / "elamp.esp";
    std::filesystem::copy_file(PINEWINK_PLANTED_ENGINE, planted,
                               std::filesystem::copy_options::overwrite_existing);
    return std::filesystem::path(planted.string() + ".loaded");
  }
};

TEST_P(EngineLocation, APlantedEngineIsNeverLoadedAndTheProgramPlaysWithItsOwn) {
  e2e::MakeToneMp3(*music_ / "tone.mp3", 880, 1.0);
  std::vector<std::filesystem::path> marks = {Plant(music_->Path())};
  std::filesystem::path program = PINEWINK_PROGRAM;
  if (GetParam().startedThroughALink) {
    const std::filesystem::path elsewhere = ArtifactDir() / "elsewhere";
    std::filesystem::remove_all(elsewhere);
    std::filesystem::create_directories(elsewhere);
    std::filesystem::create_symlink(PINEWINK_PROGRAM, elsewhere / "pinewink");
    marks.push_back(Plant(elsewhere));
    program = elsewhere / "pinewink";
  }
  e2e::SinkRecorder recorder(std::getenv("PINEWINK_NULL_SINK"), ArtifactDir() / "sink.raw");
  program_ = std::make_unique<NativePinewink>(*display_, music_->Path(), program);

  PlayFile(*music_ / "tone.mp3");
  const std::vector<e2e::HeardTone> tones = WaitForTones(recorder, 1);
  ASSERT_FALSE(tones.empty()) << "nothing played";
  EXPECT_TRUE(e2e::SamePitch(tones[0].frequency, 880)) << e2e::Describe(tones);
  EXPECT_TRUE(
      program_->HasLoaded(std::filesystem::path(PINEWINK_PROGRAM).parent_path() / "elamp.esp"))
      << "the engine beside the program's real executable is not the one loaded";
  for (const std::filesystem::path& mark : marks)
    EXPECT_FALSE(std::filesystem::exists(mark)) << "the planted module was loaded: " << mark;
}

INSTANTIATE_TEST_SUITE_P(Starts, EngineLocation, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace linux_e2e
