/*
 * Builds one xdotool command that moves the pointer along a straight line in timed steps.
 */
#include "harness/glide.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "harness/process.h"

namespace e2e::xdo {

void Glide(Point from, Point to, int steps, std::chrono::milliseconds pause) {
  if (steps < 1) steps = 1;
  char seconds[32];
  // xdotool sleeps in seconds: 15 ms becomes "0.015".
  std::snprintf(seconds, sizeof seconds, "%.3f", static_cast<double>(pause.count()) / 1000.0);
  // One xdotool call for the whole way: its own pauses pace the steps, not process starts.
  std::vector<std::string> args = {"xdotool", "mousemove", std::to_string(from.x),
                                   std::to_string(from.y)};
  for (int i = 1; i <= steps; ++i) {
    // Multiplying before dividing makes the last step land on `to`: in whole numbers, 0 to 10 in 4
    // steps gives 2, 5, 7, 10.
    const Point step{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
    args.insert(args.end(), {"sleep", seconds, "mousemove", std::to_string(step.x),
                             std::to_string(step.y)});
  }
  // All pauses together must fit into these 30 s.
  const CommandResult result = Run(args, 30s);
  if (!result.Succeeded()) throw std::runtime_error(CommandLine(args) + " failed: " + result.err);
}

}  // namespace e2e::xdo
