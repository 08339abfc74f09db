// The primary monitor's work area where the window manager publishes only the screen's one work
// area: the monitor less the docks' reservations that lie on it, each a band along an edge of the
// X screen over a stretch of that edge.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "forms/gtk/PrimaryWorkArea.h"

namespace gtk_tests {
namespace {

using forms::Point;
using forms::Rect;
using forms::gtk::Strut;

// A panel at the foot of the screen over [from, to], as tint2 reserves it.
Strut Bottom(long height, long from, long to) {
  Strut s;
  s.bottom = height;
  s.bottomStartX = from;
  s.bottomEndX = to;
  return s;
}
Strut Top(long height, long from, long to) {
  Strut s;
  s.top = height;
  s.topStartX = from;
  s.topEndX = to;
  return s;
}
Strut Left(long width, long from, long to) {
  Strut s;
  s.left = width;
  s.leftStartY = from;
  s.leftEndY = to;
  return s;
}
Strut Right(long width, long from, long to) {
  Strut s;
  s.right = width;
  s.rightStartY = from;
  s.rightEndY = to;
  return s;
}

struct Case {
  const char* name;
  Rect monitor;
  std::vector<Strut> struts;
  Rect work;
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class MonitorLessStruts : public ::testing::TestWithParam<Case> {};

// The X screen of two monitors side by side: A 800x768 at the origin, B 224x600 right of it.
constexpr Point kScreen{1024, 768};
constexpr Rect kA{0, 0, 800, 768}, kB{800, 0, 1024, 600};

TEST_P(MonitorLessStruts, TakesOffOnlyTheReservationsOnTheMonitor) {
  const Case& c = GetParam();
  EXPECT_EQ(forms::gtk::MonitorLessStruts(c.monitor, kScreen, c.struts), c.work);
}

INSTANTIATE_TEST_SUITE_P(
    Docks, MonitorLessStruts,
    ::testing::Values(
        // A panel at the foot of each monitor: B's reaches 198 px up from the screen's foot.
        Case{"APanelOnEachMonitorA", kA, {Bottom(30, 0, 799), Bottom(198, 800, 1023)},
             {0, 0, 800, 738}},
        Case{"APanelOnEachMonitorB", kB, {Bottom(30, 0, 799), Bottom(198, 800, 1023)},
             {800, 0, 1024, 570}},
        Case{"APanelOnTheOtherMonitorOnly", kA, {Bottom(198, 800, 1023)}, kA},
        Case{"APanelAcrossBothMonitors", kA, {Bottom(30, 0, 1023)}, {0, 0, 800, 738}},
        // B's foot lies 168 px above the screen's: a 30 px band at the screen's foot misses it.
        Case{"ABandBelowTheMonitor", kB, {Bottom(30, 0, 1023)}, kB},
        Case{"APanelAtTheTop", kA, {Top(24, 0, 799)}, {0, 24, 800, 768}},
        Case{"APanelAtTheLeft", kA, {Left(40, 0, 767)}, {40, 0, 800, 768}},
        Case{"APanelAtTheScreensRightEdgeOnB", kB, {Right(50, 0, 599)}, {800, 0, 974, 600}},
        Case{"APanelAtTheScreensRightEdgeMissesA", kA, {Right(50, 0, 599)}, kA},
        Case{"ReservationsThatLeaveNothingAreNotTaken", kB, {Right(300, 0, 599)}, kB}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gtk_tests
