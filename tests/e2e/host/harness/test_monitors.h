// The test display's two monitors, as scripts/with-testenv --two-monitors makes them (X.Org's
// dummy driver, each monitor an output of its own): which they are, and one of them turned off
// and on again as a user unplugs a monitor and plugs it back in.  Both end-to-end trees use it.
#pragma once

#include <string>
#include <vector>

namespace e2e {

struct TestMonitor {
  std::string output;  // the X server's name for it, e.g. "DUMMY1"
  int left = 0, top = 0, width = 0, height = 0;
};

// The monitors of the display, the primary first, read from PINEWINK_MONITORS
// ("OUTPUT=WxH+X+Y ..."); empty where the environment made none.
std::vector<TestMonitor> TestMonitors();

// The monitor's output turned off (xrandr --output NAME --off) and back on at its own place and
// size; each returns once the X server reports the monitor gone or there again.  A failure throws.
void TurnOff(const TestMonitor& monitor);
void TurnOn(const TestMonitor& monitor);

}  // namespace e2e

#define E2E_REQUIRE_TWO_MONITORS()                                                       \
  do {                                                                                   \
    if (e2e::TestMonitors().size() < 2)                                                  \
      GTEST_SKIP() << "needs a display of two monitors (PINEWINK_MONITORS): run it under " \
                      "scripts/with-testenv --two-monitors";                             \
  } while (0)
