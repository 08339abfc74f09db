// The command line's --start and --volume.
#include "esplay/options.h"

#include <gtest/gtest.h>

namespace esplay {
namespace {

// Times come back in milliseconds, and nullopt marks text that must be refused. Minutes may pass
// 59, so 120:59 is 7259 s, but after a colon the seconds need two digits below 60. Plain seconds
// are taken at 999999 and refused at 1000000.
TEST(EsplayStartTime, SecondsOrMinutesAndSeconds) {
  struct {
    const char* text;
    std::optional<int32_t> ms;
  } cases[] = {
      {"90", 90000},
      {"1:30", 90000},
      {"0", 0},
      {"0:05", 5000},
      {"10:00", 600000},
      {"120:59", 7259000},
      {"999999", 999999000},
      {"", std::nullopt},
      {"1:3", std::nullopt},
      {"1:60", std::nullopt},
      {":30", std::nullopt},
      {"1:", std::nullopt},
      {"-5", std::nullopt},
      {"1.5", std::nullopt},
      {"abc", std::nullopt},
      {"1:30:00", std::nullopt},
      {" 90", std::nullopt},
      {"1000000", std::nullopt},
  };
  // The quotes make the empty text and the leading space visible in a failure message.
  for (const auto& c : cases) EXPECT_EQ(ParseTime(c.text), c.ms) << "'" << c.text << "'";
}

TEST(EsplayStartTime, TheCommandLineTakesItForEveryFile) {
  std::string error;
  std::optional<Options> options = ParseOptions({"--start", "1:30", "a.mp3", "b.mp3"}, &error);
  // Stops the test here on a refusal, since the next line reads through the optional.
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->startMs, 90000);
  EXPECT_FALSE(ParseOptions({"--start", "1:3", "a.mp3"}, &error));
  // The message has to name the option at fault, not just report a failure.
  EXPECT_NE(error.find("--start"), std::string::npos) << error;
  EXPECT_FALSE(ParseOptions({"a.mp3", "--start"}, &error)) << "a value is needed";
}

// Both ends of the range count as valid, and 101 is refused rather than lowered to 100.
TEST(EsplayVolumeOption, APercentageFromNoneToFull) {
  std::string error;
  for (const auto& [text, percent] :
       {std::pair{"0", 0}, std::pair{"55", 55}, std::pair{"100", 100}}) {
    std::optional<Options> options = ParseOptions({"--volume", text, "a.mp3"}, &error);
    ASSERT_TRUE(options) << text << ": " << error;
    EXPECT_EQ(options->volumePercent, percent);
  }
  // No option gives nullopt, which keeps "not asked for" apart from an explicit 0, that is,
  // silence.
  EXPECT_EQ(ParseOptions({"a.mp3"}, &error)->volumePercent, std::nullopt)
      << "the engine's own volume unless one is asked for";
  for (const char* bad : {"101", "-5", "50%", "", "1e2"}) {
    EXPECT_FALSE(ParseOptions({"--volume", bad, "a.mp3"}, &error)) << bad;
    EXPECT_NE(error.find("--volume"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace esplay
