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

TEST(TickGrid, TheNextTickIsOneIntervalOnAndAtMostATwentiethLateOnItsWayToTheGrid) {
  struct Case {
    gint64 last, interval, next;
  } const cases[] = {
      {0, 500'000, 500'000},               // on the grid already
      {1'000'000, 10'000, 1'010'000},      //
      {499'990, 500'000, 1'000'000},       // 10 us short of a grid point: waits for it
      {475'000, 500'000, 1'000'000},       // 25 ms short: a twentieth, still waits
      {400'000, 500'000, 925'000},         // further off: a twentieth late, nearer the grid
      {1'003'000, 10'000, 1'013'500},      //
      {250'000, 5'000'000, 5'500'000},     // long intervals: the grid steps by whole seconds
      {5'500'000, 5'000'000, 10'750'000},  //
      {7, 1, 8},                           // the shortest interval is never late
  };
  for (const Case& c : cases)
    EXPECT_EQ(NextTickUs(c.last, c.interval), c.next) << c.last << " + " << c.interval;
}

// Wherever it starts, a timer's ticks reach the grid within twenty intervals and stay on it.
TEST(TickGrid, TicksReachTheGridWithinTwentyIntervals) {
  for (gint64 start : {gint64{1}, gint64{123'456}, gint64{499'999}, gint64{777'777'777}}) {
    gint64 due = start + 500'000;
    for (int i = 0; i < 20; ++i) due = NextTickUs(due, 500'000);
    EXPECT_EQ(due % 500'000, 0) << "started at " << start;
    EXPECT_EQ(NextTickUs(due, 500'000), due + 500'000);
  }
}

// The k-th tick comes no sooner than k intervals after the start, and a late tick does not
// put the ones after it a step behind: most gaps are one interval (judged only where the interval
// is long against the wake-up delays of a busy machine, which can double a 1 ms gap).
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
    if (intervalMs < 100) continue;
    std::sort(gaps.begin(), gaps.end());
    EXPECT_LT(gaps[gaps.size() / 2], interval * 3 / 2) << "a " << intervalMs << " ms timer";
  }
}

// A timer switched on ticks first one interval later, not at the next point of the grid: the
// loop is asked to wait no longer than that.
TEST(BackendTimers, TheFirstTickIsDueOneIntervalAfterTheStart) {
  GMainContext* context = g_main_context_default();
  ASSERT_TRUE(g_main_context_acquire(context));
  for (unsigned intervalMs : {300u, 700u, 1000u, 2500u}) {
    Timers timers;
    timers.Start(intervalMs, [] {});
    gint priority = 0, timeoutMs = -1;
    GPollFD fds[16];
    g_main_context_prepare(context, &priority);
    const gint count = g_main_context_query(context, priority, &timeoutMs, fds, 16);
    g_main_context_check(context, priority, fds, std::min(count, 16));
    EXPECT_GE(timeoutMs, 0) << intervalMs << " ms";
    EXPECT_LE(timeoutMs, static_cast<gint>(intervalMs)) << intervalMs << " ms";
  }
  g_main_context_release(context);
}

// Timers of one interval started apart, and one of twice the interval, come to tick in one
// wake-up of the loop, as soon as the drift has taken them to the grid.
TEST(BackendTimers, TimersSharingAGridComeToTickInOneWakeUp) {
  Timers timers;
  int iteration = 0;
  std::vector<int> first, second, slower;
  timers.Start(100, [&] { first.push_back(iteration); });
  g_usleep(37000);  // a handler's worth of work and more between starting them
  timers.Start(100, [&] { second.push_back(iteration); });
  timers.Start(200, [&] { slower.push_back(iteration); });
  ASSERT_TRUE(IterateUntil(
      [&] {
        ++iteration;
        return first.size() >= 50 && second.size() >= 50 && slower.size() >= 25;
      },
      100000));
  // After twenty ticks of each: the last of the two faster ones ticked together, and the
  // slower one's ticks fall on ticks of the faster ones.
  EXPECT_EQ(first.back(), second.back()) << "the two 100 ms timers";
  for (size_t i = 20; i < slower.size(); ++i)
    EXPECT_NE(std::find(first.begin(), first.end(), slower[i]), first.end()) << "tick " << i;
}

}  // namespace
}  // namespace gtk_tests
