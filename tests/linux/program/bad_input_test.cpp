// Files a user can hand the native program through the file chooser, good and bad: each ends in
// the file being heard or in the error box (the program's title as its caption; OK closes it),
// and afterwards the program still plays a good file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "harness/screenshot.h"
#include "sound_case.h"

namespace linux_e2e {
namespace {

namespace fs = std::filesystem;

constexpr double kTonePitch = 440;
constexpr double kGoodNextPitch = 1000;  // the good file after each case, told apart by pitch

struct BadInput {
  const char* name;
  std::function<fs::path(const fs::path& folder)> prepare;
  bool errorBox;  // otherwise the file is heard at kTonePitch
};

fs::path ToneNamed(const fs::path& folder, const std::string& name) {
  e2e::MakeToneMp3(folder / name, kTonePitch, 1.0);
  return folder / name;
}

fs::path BytesNamed(const fs::path& folder, const std::string& name, const std::string& bytes) {
  e2e::WriteFile(folder / name, bytes);
  return folder / name;
}

const BadInput kCases[] = {
    {"EmptyMp3", [](auto& f) { return BytesNamed(f, "empty.mp3", ""); }, true},
    {"RandomBytesNamedMp3",
     [](auto& f) { return BytesNamed(f, "noise.mp3", e2e::RandomBytes(200000)); }, true},
    {"WavRenamedMp3",
     [](auto& f) {
       e2e::MakeToneWav(f / "wave.wav", kTonePitch, 1.0);
       fs::rename(f / "wave.wav", f / "wave.mp3");
       return f / "wave.mp3";
     },
     true},
    {"TruncatedMp3",
     [](auto& f) {
       e2e::MakeToneMp3(f / "whole.mp3", kTonePitch, 2.0);
       const std::string whole = e2e::ReadFile(f / "whole.mp3");
       return BytesNamed(f, "half.mp3", whole.substr(0, whole.size() / 2));
     },
     false},
    // Wine's open dialog crashed on a path over 259 characters; the desktop's chooser does not.
    {"PathOver259Characters",
     [](auto& f) {
       const fs::path deep = f / std::string(100, 'd') / std::string(100, 'e');
       fs::create_directories(deep);
       return ToneNamed(deep, std::string(96, 'n') + ".mp3");
     },
     false},
    {"CyrillicName", [](auto& f) { return ToneNamed(f, "Щелкунчик.mp3"); }, false},
    {"GreekName", [](auto& f) { return ToneNamed(f, "Χριστούγεννα.mp3"); }, false},
    {"CjkName", [](auto& f) { return ToneNamed(f, "圣诞快乐 メリー.mp3"); }, false},
};

void PrintTo(const BadInput& input, std::ostream* out) {
  *out << input.name;
}

class BadInputSuite : public SoundCase, public ::testing::WithParamInterface<BadInput> {};

TEST_P(BadInputSuite, EndsInPlayOrTheErrorBoxAndTheProgramStillPlaysAGoodFile) {
  const BadInput& input = GetParam();
  const fs::path file = input.prepare(music_->Path());
  e2e::MakeToneMp3(*music_ / "good.mp3", kGoodNextPitch, 1.0);
  e2e::SinkRecorder recorder(std::getenv("PINEWINK_NULL_SINK"), ArtifactDir() / "sink.raw");
  NativePinewink& program = Start();

  PlayFile(file);
  if (input.errorBox) {
    const std::optional<unsigned long> box = program.WaitForDialog(kApplicationTitle);
    ASSERT_TRUE(box) << "no error box";
    e2e::TakeScreenshot(ArtifactDir() / "box.png");
    e2e::xdo::Key("Return");  // OK has the focus
    ASSERT_TRUE(program.WaitForGone(*box)) << "OK did not close the box";
  } else {
    const std::vector<e2e::HeardTone> tones = WaitForTones(recorder, 1, 0.5);
    ASSERT_FALSE(tones.empty()) << "nothing heard";
    EXPECT_TRUE(e2e::SamePitch(tones[0].frequency, kTonePitch)) << e2e::Describe(tones);
  }

  // A file that played goes on repeating until the good one replaces it.
  PlayFile(*music_ / "good.mp3");
  std::vector<e2e::HeardTone> tones;
  EXPECT_TRUE(e2e::WaitUntil([&] {
    tones = e2e::HeardTones(recorder.SoFar());
    return !tones.empty() && e2e::SamePitch(tones.back().frequency, kGoodNextPitch) &&
           tones.back().Duration() >= 0.5;
  })) << "the good file was not heard: "
      << e2e::Describe(tones);
}

INSTANTIATE_TEST_SUITE_P(Files, BadInputSuite, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace linux_e2e
