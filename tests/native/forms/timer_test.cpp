/*
 * Runs timers on the simulated clock and checks when they tick, what restarts their interval, and
 * what happens when a handler throws or the backend refuses a timer. Time moves only when a test
 * advances it or a scripted dialog stays open, so the expected times are exact. The last test
 * checks the numbering of timer ids on its own, without a backend.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "SimApp.h"
#include "forms/Dialogs.h"
#include "forms/Form.h"
#include "forms/Timer.h"
#include "forms/TimerIds.h"

using forms::TTimer;

namespace {

struct TimerFixture : ::testing::Test {
  SimApp env;
  std::vector<std::string> ticks;
  TTimer* Make(const char* name, unsigned interval, bool enabled = true) {
    // The application is the owner, so tests keep the pointer but do not delete it.
    auto* t = new TTimer(&env.app);
    t->SetInterval(interval);
    t->SetEnabled(enabled);
    t->OnTimer = [this, name](forms::TObject*) {
      ticks.push_back(std::string(name) + "@" + std::to_string(env.sim.Now()));
    };
    // Called by hand because these timers do not come from a form built by CreateForm, which would
    // do it.
    t->Loaded();
    return t;
  }
};

TEST_F(TimerFixture, TicksArriveInTimeOrderWithTheirIntervals) {
  Make("a", 500);
  Make("b", 1000);
  Make("c", 500);
  env.sim.Advance(2000);
  // Ticks due at the same moment come in the order the timers were made, hence a, b, c at 1000.
  EXPECT_EQ(ticks, (std::vector<std::string>{"a@500", "c@500", "a@1000", "b@1000", "c@1000",
                                              "a@1500", "c@1500", "a@2000", "b@2000", "c@2000"}));
}

TEST_F(TimerFixture, DisabledTimerIsSilentAndReenablingStartsAFreshInterval) {
  TTimer* t = Make("t", 500);
  env.sim.Advance(700);  // one tick at 500
  t->SetEnabled(false);
  env.sim.Advance(1000);  // now 1700: nothing
  t->SetEnabled(true);
  // Enabled again at 1700, so the tick is due at 1700 + 500; the clock stops at 2300, before the
  // next one at 2700.
  env.sim.Advance(600);  // fresh interval: 2200
  EXPECT_EQ(ticks, (std::vector<std::string>{"t@500", "t@2200"}));
}

TEST_F(TimerFixture, EnablingAnEnabledTimerKeepsItsRhythm) {
  TTimer* t = Make("t", 500);
  env.sim.Advance(300);
  t->SetEnabled(true);
  // The clock is now at 500. Had enabling restarted the interval at 300, the tick would be due at
  // 800 and the list would be empty.
  env.sim.Advance(200);
  EXPECT_EQ(ticks, (std::vector<std::string>{"t@500"}));
}

TEST_F(TimerFixture, TicksGoOnWhileAModalDialogIsUp) {
  auto* form = new forms::TForm(&env.app);
  auto* dialog = new forms::TOpenDialog(form);
  Make("t", 500);
  // No file name means the dialog is cancelled, after 1600 ms of simulated time. Nothing else
  // advances the clock here, so the three ticks must arrive inside Execute.
  env.sim.ScriptOpenDialog(std::nullopt, 1600);
  EXPECT_FALSE(dialog->Execute());
  EXPECT_EQ(ticks, (std::vector<std::string>{"t@500", "t@1000", "t@1500"}));
}

TEST_F(TimerFixture, FailingHandlerShowsTheErrorBoxAndTheTimerKeepsTicking) {
  auto* t = new TTimer(&env.app);
  t->SetInterval(1000);
  int calls = 0;
  t->OnTimer = [&](forms::TObject*) {
    ++calls;
    throw std::runtime_error("Input stream failure");
  };
  t->Loaded();
  env.sim.Advance(3000);
  EXPECT_EQ(calls, 3);
  ASSERT_EQ(env.sim.errorBoxes.size(), 3u);
  EXPECT_EQ(env.sim.errorBoxes[0].caption, L"pinewink");
  EXPECT_EQ(env.sim.errorBoxes[0].text, L"Input stream failure.");
}

TEST_F(TimerFixture, RefusedTimerRaisesNotEnoughTimers) {
  TTimer* t = Make("t", 500);
  t->SetEnabled(false);
  env.sim.LimitTimers(1);
  // Takes the only timer the limit allows, which is why the first one had to be disabled
  // beforehand.
  Make("other", 100);
  try {
    t->SetEnabled(true);
    FAIL() << "expected a refusal";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Not enough timers available");
  }
  // The property keeps the requested value even though the start was refused.
  EXPECT_TRUE(t->Enabled());
}

// Every backend numbers its timers this way: an id stands for one running timer only, and 0 is
// never one, also once the count has gone round.
TEST(TimerIds, PassOverZeroAndTheIdsStillRunningAlsoWhenTheCountWraps) {
  struct Case {
    const char* what;
    forms::TimerId last;
    std::set<forms::TimerId> running;
    std::vector<forms::TimerId> next;
  } const cases[] = {
      {"from the start", 0, {}, {1, 2, 3}},
      {"past running ones", 0, {1, 3}, {2, 4, 5}},
      {"round past 0", 0xFFFFFFFEu, {}, {0xFFFFFFFFu, 1, 2}},
      {"round past 0 and the long-running first timers",
       0xFFFFFFFEu,
       {1, 2, 4},
       {0xFFFFFFFFu, 3, 5}},
  };
  for (const Case& c : cases) {
    forms::TimerIds ids(c.last);
    std::vector<forms::TimerId> given;
    // The ids handed out are not added to the running set, so it is the advancing count that keeps
    // them apart. In the last case it gives 0xFFFFFFFF, passes 0, 1 and 2, gives 3, passes 4 and
    // gives 5.
    for (size_t i = 0; i < c.next.size(); ++i) given.push_back(ids.Next(c.running));
    EXPECT_EQ(given, c.next) << c.what;
  }
  // A backend's own table, as the backends keep it.
  forms::TimerIds ids;
  // Next also accepts a map and goes by its keys: 1 is taken, so 2 follows.
  std::map<forms::TimerId, int> timers{{1, 0}};
  EXPECT_EQ(ids.Next(timers), 2u);
}

}  // namespace
