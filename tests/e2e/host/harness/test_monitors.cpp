/*
 * Reads the test display's monitors from the environment and switches their outputs off and on
 * through xrandr. Parsed entries carry the size and place that turning an output on needs, so the
 * same TestMonitor value serves to remove a monitor and restore it. Each switch runs the command
 * first, then polls the X server's monitor list until it agrees.
 */
#include "harness/test_monitors.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "harness/process.h"
#include "harness/wait.h"

namespace e2e {

namespace {

// Whether xrandr lists the output among the monitors the X server shows.
bool Shown(const TestMonitor& monitor) {
  // The name is matched between a space and the line's end, so "DUMMY1" is not found in a line
  // that ends in "DUMMY10".
  const CommandResult listed = Run({"xrandr", "--listmonitors"});
  return listed.Succeeded() && listed.out.find(" " + monitor.output + "\n") != std::string::npos;
}

void XRandr(const std::vector<std::string>& arguments) {
  std::vector<std::string> command{"xrandr"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const CommandResult result = Run(command);
  if (!result.Succeeded()) throw std::runtime_error(CommandLine(command) + ": " + result.err);
}

}  // namespace

std::vector<TestMonitor> TestMonitors() {
  std::vector<TestMonitor> monitors;
  const char* listed = std::getenv("PINEWINK_MONITORS");
  std::istringstream words(listed ? listed : "");
  for (std::string word; words >> word;) {
    const std::size_t equals = word.find('=');
    if (equals == std::string::npos) continue;
    TestMonitor m;
    m.output = word.substr(0, equals);
    // An entry counts only when all four numbers parse: "DUMMY1=1280x720+0+0" gives width 1280,
    // height 720, left 0, top 0.
    if (std::sscanf(word.c_str() + equals + 1, "%dx%d+%d+%d", &m.width, &m.height, &m.left,
                    &m.top) == 4)
      monitors.push_back(m);
  }
  return monitors;
}

void TurnOff(const TestMonitor& monitor) {
  XRandr({"--output", monitor.output, "--off"});
  if (!WaitUntil([&] { return !Shown(monitor); }))
    throw std::runtime_error(monitor.output + " is still shown after xrandr --off");
}

// The mode of the test's own that scripts/with-testenv gave the output.
void TurnOn(const TestMonitor& monitor) {
  const std::string size = std::to_string(monitor.width) + "x" + std::to_string(monitor.height);
  // The mode's name is built from the size, so 1280x720 asks for "pinewink-1280x720"; that mode
  // must already belong to the output.
  XRandr({"--output", monitor.output, "--mode", "pinewink-" + size, "--pos",
          std::to_string(monitor.left) + "x" + std::to_string(monitor.top)});
  if (!WaitUntil([&] { return Shown(monitor); }))
    throw std::runtime_error(monitor.output + " is not shown after xrandr --mode");
}

}  // namespace e2e
