// The recording analysis on recordings made up in memory, where the truth is known exactly;
// the end-to-end tests rely on it to tell sound from silence and to measure pitch.
#include "harness/sound_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace e2e {
namespace {

// Appends `seconds` of a sine (or silence, frequency 0) at the given peak.
void Append(Recording& recording, double seconds, double frequency, double peak = 12000) {
  auto frames = static_cast<size_t>(std::llround(seconds * Recording::kRate));
  size_t offset = recording.Frames();
  for (size_t i = 0; i < frames; ++i) {
    double t = static_cast<double>(offset + i) / Recording::kRate;
    auto value = static_cast<std::int16_t>(
        frequency > 0 ? std::lround(peak * std::sin(2 * std::numbers::pi * frequency * t)) : 0);
    recording.samples.push_back(value);
    recording.samples.push_back(value);
  }
}

TEST(SoundAnalysis, FindsEachToneBetweenSilencesWithItsTimes) {
  Recording recording;
  Append(recording, 0.5, 0);
  Append(recording, 1.0, 440);
  Append(recording, 0.3, 0);
  Append(recording, 0.5, 1000);
  Append(recording, 0.2, 0);

  auto segments = FindSoundSegments(recording);
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_NEAR(segments[0].start, 0.5, 0.01);
  EXPECT_NEAR(segments[0].end, 1.5, 0.01);
  EXPECT_NEAR(segments[1].start, 1.8, 0.01);
  EXPECT_NEAR(segments[1].end, 2.3, 0.01);
  EXPECT_NEAR(FrequencyByZeroCrossings(recording, segments[0]), 440, 2);
  EXPECT_NEAR(FrequencyByZeroCrossings(recording, segments[1]), 1000, 4);
}

TEST(SoundAnalysis, ShortDipsDoNotSplitASoundAndClicksAreNotSound) {
  Recording recording;
  Append(recording, 0.4, 440);
  Append(recording, 0.02, 0);  // a dropout shorter than the shortest gap
  Append(recording, 0.4, 440);
  Append(recording, 0.5, 0);
  Append(recording, 0.005, 2000);  // a click
  Append(recording, 0.5, 0);

  auto segments = FindSoundSegments(recording);
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_NEAR(segments[0].Duration(), 0.82, 0.01);
}

TEST(SoundAnalysis, PitchOfAToneWithDropoutsIsItsOwn) {
  Recording recording;
  Append(recording, 0.2, 0);
  for (int piece = 0; piece < 5; ++piece) {
    Append(recording, 0.15, 440);
    Append(recording, 0.008, 0);  // the sound server ran dry: too short to split the sound
  }
  Append(recording, 0.15, 440);
  Append(recording, 0.2, 0);

  auto segments = FindSoundSegments(recording);
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_NEAR(PitchOf(recording, segments[0]), 440, 2);
}

TEST(SoundAnalysis, SilenceAndQuietNoiseHaveNoSound) {
  Recording recording;
  Append(recording, 1.0, 0);
  Append(recording, 1.0, 3000, 100);  // far below the threshold
  EXPECT_TRUE(FindSoundSegments(recording).empty());
}

TEST(SoundAnalysis, FrequencyIgnoresNoiseAroundZero) {
  Recording recording;
  Append(recording, 1.0, 220);
  // Jitter of a few steps on every sample must not add crossings.
  for (size_t i = 0; i < recording.samples.size(); ++i) {
    recording.samples[i] =
        static_cast<std::int16_t>(recording.samples[i] + (i % 3 == 0 ? 40 : -40));
  }
  SoundSegment all{0, recording.Seconds()};
  EXPECT_NEAR(FrequencyByZeroCrossings(recording, all), 220, 1);
  EXPECT_EQ(FrequencyByZeroCrossings(recording, {0.5, 0.5}), 0);
}

}  // namespace
}  // namespace e2e
