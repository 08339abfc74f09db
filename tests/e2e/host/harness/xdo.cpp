#include "harness/xdo.h"

#include <stdexcept>
#include <vector>

#include "harness/process.h"

namespace e2e::xdo {

namespace {

void Xdotool(std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  CommandResult result = Run(args, 30s);
  if (!result.Succeeded()) {
    throw std::runtime_error(CommandLine(args) + " failed: " + result.err);
  }
}

// No --sync: it waits for the pointer to move and so hangs when it already is there.  The X
// server applies the events of one xdotool call in order anyway.
std::vector<std::string> MoveArgs(Point at) {
  return {"mousemove", std::to_string(at.x), std::to_string(at.y)};
}

}  // namespace

void MoveTo(Point at) {
  Xdotool(MoveArgs(at));
}

void ClickAt(Point at, Button button) {
  auto args = MoveArgs(at);
  args.insert(args.end(), {"click", std::to_string(button)});
  Xdotool(args);
}

void DoubleClickAt(Point at) {
  // 80 ms apart: well inside the system's double-click time, and not so fast that the two
  // clicks merge into one X event burst Wine might drop.
  auto args = MoveArgs(at);
  args.insert(args.end(), {"click", "--repeat", "2", "--delay", "80", "1"});
  Xdotool(args);
}

void RightClickAt(Point at) {
  ClickAt(at, kRight);
}

void Key(const std::string& keys) {
  Xdotool({"key", keys});
}

void Drag(Point from, Point to, int steps, Button button) {
  if (steps < 1) steps = 1;
  auto args = MoveArgs(from);
  args.insert(args.end(), {"mousedown", std::to_string(button)});
  for (int i = 1; i <= steps; ++i) {
    Point step{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
    // Pacing between steps lets the program see each move as a user's hand would make it.
    args.insert(args.end(), {"sleep", "0.02"});
    auto move = MoveArgs(step);
    args.insert(args.end(), move.begin(), move.end());
  }
  args.insert(args.end(), {"mouseup", std::to_string(button)});
  Xdotool(args);
}

}  // namespace e2e::xdo
