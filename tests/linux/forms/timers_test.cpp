// The GTK backend's timers on the program's main loop: never before their interval, and timers
// of one interval, started apart, ticking in one wake-up of the loop.  No display is needed.
#include "forms/gtk/Timers.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "GtkTestSupport.h"
#include "forms/gtk/TickSource.h"

namespace gtk_tests {
namespace {

using forms::gtk::Timers;

TEST(TickCoalescing, ATickWaitsAtMostATwentiethOfItsIntervalForAnotherTimersTick) {
  struct Case {
    gint64 due, interval;
    std::vector<gint64> others;
    gint64 at;
  } const cases[] = {
      {1'000'000, 500'000, {}, 1'000'000},                      // alone: when due
      {1'000'000, 500'000, {1'003'000}, 1'003'000},             // another 3 ms later: joins it
      {1'000'000, 500'000, {1'025'000}, 1'025'000},             // a twentieth later: still
      {1'000'000, 500'000, {1'025'001}, 1'000'000},             // any later: does not wait
      {1'000'000, 500'000, {999'000}, 1'000'000},               // an earlier one: not moved
      {1'000'000, 500'000, {1'010'000, 1'020'000}, 1'020'000},  // the latest it may reach
      {1'000'000, 10'000, {1'003'000}, 1'000'000},              // short intervals wait less
  };
  for (const Case& c : cases)
    EXPECT_EQ(forms::gtk::CoalescedTickUs(c.due, c.interval, c.others), c.at)
        << c.due << " every " << c.interval;
}

TEST(TickCoalescing, AWaitNeverMovesTheTimersRhythm) {
  using forms::gtk::NextDueUs;
  EXPECT_EQ(NextDueUs(1'000'000, 500'000, 1'000'000), 1'500'000);  // on time
  EXPECT_EQ(NextDueUs(1'000'000, 500'000, 1'025'000), 1'500'000);  // came 25 ms late
  EXPECT_EQ(NextDueUs(1'000'000, 500'000, 1'700'000), 2'200'000);  // the loop was too busy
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

// Timers switched on a moment apart tick in one wake-up of the loop: the twinkle's tick waits
// the few milliseconds for the other's.
TEST(BackendTimers, TimersSwitchedOnAMomentApartTickInOneWakeUp) {
  Timers timers;
  int iteration = 0;
  std::vector<int> first, second, slower;
  const gint64 start = g_get_monotonic_time();
  timers.Start(600, [&] { first.push_back(iteration); });
  g_usleep(8000);  // a handler's worth of work between switching them on
  timers.Start(600, [&] { second.push_back(iteration); });
  timers.Start(1200, [&] { slower.push_back(iteration); });
  if (g_get_monotonic_time() - start > 25'000)
    GTEST_SKIP() << "the machine was too busy to switch the timers on within 25 ms";
  ASSERT_TRUE(IterateUntil(
      [&] {
        ++iteration;
        return first.size() >= 4 && second.size() >= 4 && slower.size() >= 2;
      },
      100000));
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(first[i], second[i]) << "tick " << i;
  for (size_t i = 0; i < 2; ++i)
    EXPECT_NE(std::find(first.begin(), first.end(), slower[i]), first.end()) << "tick " << i;
}

}  // namespace
}  // namespace gtk_tests
