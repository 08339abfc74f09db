// The playback thread's rule for a device that went away, on a clock of the test's own: two
// minutes of real waiting is what the rule is for, and no test waits that long.
#include "engine/device_retry.h"

#include <gtest/gtest.h>

#include <vector>

namespace enginetest {
namespace {

using elamp::DeviceRetry;
using namespace std::chrono_literals;

TEST(DeviceRetry, TriesAtOnceThenWithPausesThatGrowToTheLongestAndGivesUpAfterTwoMinutes) {
  DeviceRetry retry;
  DeviceRetry::Clock::time_point now{};
  const int64_t place = 44100;
  std::vector<DeviceRetry::Clock::duration> pauses;
  pauses.push_back(retry.PauseAfterFailure(now, place));
  for (int i = 0; i < 6; ++i) pauses.push_back(retry.PauseAfterFailure(now, place));
  const std::vector<DeviceRetry::Clock::duration> expected = {0ms,    250ms,  500ms, 1000ms,
                                                              2000ms, 4000ms, 4000ms};
  EXPECT_EQ(pauses, expected);
  EXPECT_FALSE(retry.GaveUp(now + 119s));
  EXPECT_TRUE(retry.GaveUp(now + 120s));
}

TEST(DeviceRetry, ADeviceThatPlayedOnStartsTheCountAfresh) {
  DeviceRetry retry;
  DeviceRetry::Clock::time_point now{};
  retry.PauseAfterFailure(now, 1000);
  retry.PauseAfterFailure(now, 1000);
  EXPECT_TRUE(retry.GaveUp(now + 150s));
  const auto later = now + 150s;
  EXPECT_EQ(retry.PauseAfterFailure(later, 5000), DeviceRetry::Clock::duration::zero())
      << "played past the last place: tried at once";
  EXPECT_FALSE(retry.GaveUp(later + 60s));
  EXPECT_EQ(retry.PauseAfterFailure(later, 5000), DeviceRetry::Clock::duration(250ms));
}

}  // namespace
}  // namespace enginetest
