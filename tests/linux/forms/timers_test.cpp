// The GTK backend's timers on the program's main loop: never before their interval, and timers
// of one interval, started apart, ticking in one wake-up of the loop.  No display is needed.
#include "forms/gtk/Timers.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "forms/gtk/TickSource.h"

namespace gtk_tests {
namespace {

using forms::gtk::NextTickUs;
using forms::gtk::Timers;

// Runs blocking iterations of the main loop until the condition holds; false after `limit`.
template <typename F>
bool IterateUntil(F condition, int limit = 1000) {
  for (int i = 0; i < limit; ++i) {
    if (condition()) return true;
    g_main_context_iteration(nullptr, TRUE);
  }
  return condition();
}

TEST(TickGrid, TheNextTickIsTheFirstGridPointAtLeastOneIntervalOn) {
  struct Case {
    gint64 from, interval, next;
  } const cases[] = {
      {0, 500'000, 500'000},            // on the grid already
      {1, 500'000, 1'000'000},          // just past a point: the next one
      {499'999, 500'000, 1'000'000},    //
      {1'000'000, 10'000, 1'010'000},   //
      {1'003'000, 10'000, 1'020'000},   //
      {250'000, 5'000'000, 6'000'000},  // long intervals step by whole seconds
      {7, 1, 8},                        // the shortest interval
  };
  for (const Case& c : cases)
    EXPECT_EQ(NextTickUs(c.from, c.interval), c.next) << c.from << " + " << c.interval;
}

// The k-th tick comes no sooner than k intervals after the start, and a late tick does not
// put the ones after it a step behind: most gaps are one interval.
TEST(BackendTimers, TicksNeverComeBeforeTheirIntervalAndKeepTheirPace) {
  for (unsigned intervalMs : {1u, 10u, 120u}) {
    Timers timers;
    const gint64 start = g_get_monotonic_time();
    std::vector<gint64> ticks;
    timers.Start(intervalMs, [&] { ticks.push_back(g_get_monotonic_time()); });
    ASSERT_TRUE(IterateUntil([&] { return ticks.size() >= 9; })) << intervalMs << " ms";
    const gint64 interval = gint64{intervalMs} * 1000;
    std::vector<gint64> gaps;
    for (size_t i = 0; i < ticks.size(); ++i) {
      EXPECT_GE(ticks[i] - start, static_cast<gint64>(i + 1) * interval)
          << "tick " << i << " of a " << intervalMs << " ms timer";
      if (i > 0) gaps.push_back(ticks[i] - ticks[i - 1]);
    }
    std::sort(gaps.begin(), gaps.end());
    EXPECT_LT(gaps[gaps.size() / 2], interval * 3 / 2) << "a " << intervalMs << " ms timer";
  }
}

TEST(BackendTimers, TimersOfOneIntervalStartedApartTickInOneWakeUp) {
  Timers timers;
  int iteration = 0;
  std::vector<int> first, second;
  timers.Start(100, [&] { first.push_back(iteration); });
  g_usleep(7000);  // a handler's worth of work between starting the two
  timers.Start(100, [&] { second.push_back(iteration); });
  ASSERT_TRUE(IterateUntil([&] {
    ++iteration;
    return first.size() >= 3 && second.size() >= 3;
  }));
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(first[i], second[i]) << "tick " << i;
}

}  // namespace
}  // namespace gtk_tests
