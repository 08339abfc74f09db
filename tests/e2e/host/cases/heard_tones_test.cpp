// Telling tones apart in recordings made up in memory: what a listener counts as one tone with a
// dropout in it, and what as two.
#include "harness/heard_tones.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace e2e {
namespace {

// Builds recordings from stretches of sine and silence, runs them through HeardTones and checks
// the number, order and pitch of the tones that come back. Each table row is one recording;
// durations of the found tones are not compared.
struct Piece {
  double seconds;
  double frequency;  // 0: silence
};

Recording Make(const std::vector<Piece>& pieces) {
  Recording recording;
  for (const Piece& piece : pieces) {
    const auto frames = static_cast<size_t>(std::llround(piece.seconds * Recording::kRate));
    // Taken before the loop appends, so it stays the piece's starting frame.
    const size_t offset = recording.Frames();
    for (size_t i = 0; i < frames; ++i) {
      // Time runs from the recording's start, not the piece's: 880 Hz after a 10 ms dropout
      // resumes in the phase it would have had without the gap.
      const double t = static_cast<double>(offset + i) / Recording::kRate;
      const auto value = static_cast<std::int16_t>(
          piece.frequency > 0
              ? std::lround(12000 * std::sin(2 * std::numbers::pi * piece.frequency * t))
              : 0);
      // Two equal samples make one frame.
      recording.samples.push_back(value);
      recording.samples.push_back(value);
    }
  }
  return recording;
}

struct Case {
  const char* name;
  std::vector<Piece> pieces;
  std::vector<double> heard;  // the pitches of the tones a listener counts
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class HeardTonesTable : public ::testing::TestWithParam<Case> {};

TEST_P(HeardTonesTable, CountsTheTonesAListenerHears) {
  const std::vector<HeardTone> tones = HeardTones(Make(GetParam().pieces));
  SCOPED_TRACE(Describe(tones));
  // Must stop the test on a mismatch, since the loop indexes both vectors by the same i.
  ASSERT_EQ(tones.size(), GetParam().heard.size());
  for (size_t i = 0; i < tones.size(); ++i) {
    EXPECT_TRUE(SamePitch(tones[i].frequency, GetParam().heard[i])) << "tone " << i;
  }
}

// The rows pin both sides of the judgement. Silence of 25 ms within 440 Hz leaves one tone, while
// 450 ms makes two. A pitch change counts even across 20 ms of silence, yet 150 ms of 391 Hz
// before 440 Hz, or a 115 ms burst at 2658 Hz, must not count as a tone.
INSTANTIATE_TEST_SUITE_P(
    Recordings, HeardTonesTable,
    ::testing::Values(
        Case{"DropoutOf10msInsideATone",
             {{0.2, 0}, {0.6, 880}, {0.01, 0}, {0.4, 880}, {0.2, 0}},
             {880}},
        Case{"DropoutOf25msInsideATone",
             {{0.2, 0}, {0.6, 440}, {0.025, 0}, {0.4, 440}, {0.2, 0}},
             {440}},
        Case{"ToneBrokenUpByShortDropouts",
             {{0.2, 0},
              {0.15, 880},
              {0.008, 0},
              {0.15, 880},
              {0.008, 0},
              {0.15, 880},
              {0.008, 0},
              {0.15, 880},
              {0.008, 0},
              {0.15, 880},
              {0.008, 0},
              {0.15, 880},
              {0.2, 0}},
             {880}},
        Case{"OddPitchFor150msWhereAToneStarts",
             {{0.2, 0}, {0.15, 391}, {0.85, 440}, {0.2, 0}},
             {440}},
        Case{"DamagedFramesHeardAsABurstBetweenDropouts",
             {{0.2, 0}, {1.0, 440}, {0.03, 0}, {0.115, 2658}, {0.035, 0}, {0.8, 440}, {0.2, 0}},
             {440}},
        Case{"RestartAfterATick",
             {{0.2, 0}, {0.6, 440}, {0.45, 0}, {0.6, 440}, {0.2, 0}},
             {440, 440}},
        Case{"NextEntryWithoutSilence", {{0.2, 0}, {0.5, 440}, {0.5, 660}, {0.2, 0}}, {440, 660}},
        Case{"NextEntryAfterADropoutsSilence",
             {{0.2, 0}, {0.5, 440}, {0.02, 0}, {0.5, 660}, {0.2, 0}},
             {440, 660}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace e2e
