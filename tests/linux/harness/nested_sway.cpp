/*
 * Runs a two-output sway inside the test's X display and lets a test close one output's window.
 * The constructor first opens the display to the compositor's user, then hands SwayProcess the X11
 * settings and a readiness check. That check, OutputCount() and CloseOutput() share one count,
 * taken from swaymsg's answer.
 */
#include "harness/nested_sway.h"

#include <pwd.h>

#include <cstdlib>
#include <stdexcept>

#include "harness/sway_session.h"
#include "harness/wait.h"

namespace linux_e2e {

namespace {

// Counts by searching the raw JSON text for names that begin with X11-, so the space after the
// colon must match what swaymsg prints; X11-1 and X11-2 give 2.
int CountOutputs(const SwayProcess& sway) {
  const e2e::CommandResult outputs = sway.Message({"-t", "get_outputs", "-r"});
  int count = 0;
  for (size_t at = outputs.out.find("\"name\": \"X11-"); at != std::string::npos;
       at = outputs.out.find("\"name\": \"X11-", at + 1))
    ++count;
  return count;
}

}  // namespace

std::string MissingNestedSway() {
  if (!std::getenv("DISPLAY")) return "an X display (scripts/with-testenv --window-manager)";
  if (std::string missing =
          FirstMissingProgram({"sway", "swaymsg", "grim", "wmctrl", "xhost", "setpriv"});
      !missing.empty())
    return missing;
  if (!getpwnam(kCompositorUser)) return std::string("the user ") + kCompositorUser;
  return {};
}

// DISPLAY must be set, which MissingNestedSway() tests beforehand.
NestedSway::NestedSway(const std::filesystem::path& logs, e2e::Pixel wallpaper) {
  // The compositor's user may open windows on the test's X display.
  if (!e2e::Run({"xhost", std::string("+SI:localuser:") + kCompositorUser}).Succeeded())
    throw std::runtime_error("xhost refused the compositor's user");
  sway_ = std::make_unique<SwayProcess>(
      logs, wallpaper, "",
      std::vector<std::string>{std::string("DISPLAY=") + std::getenv("DISPLAY"),
                               "WLR_BACKENDS=x11", "WLR_X11_OUTPUTS=2"},
      [](const SwayProcess& sway) { return CountOutputs(sway) == 2; });
}

NestedSway::~NestedSway() = default;

std::vector<std::string> NestedSway::ClientCommand(const std::vector<std::string>& argv) const {
  return sway_->ClientCommand(argv);
}

e2e::Image NestedSway::Screenshot(const std::filesystem::path& savedAs) const {
  return sway_->Screenshot(savedAs);
}

int NestedSway::OutputCount() const { return CountOutputs(*sway_); }

std::string NestedSway::Tree() const { return sway_->Tree(); }

void NestedSway::CloseOutput(const std::string& name) const {
  // Taken before the close request, since wmctrl only asks the window to close and the output goes
  // later: from 2, the wait ends at 1.
  const int before = OutputCount();
  if (!e2e::Run({"wmctrl", "-c", name}).Succeeded())
    throw std::runtime_error("no window of the output " + name);
  if (!e2e::WaitUntil([&] { return OutputCount() < before; }))
    throw std::runtime_error("sway kept the output " + name);
}

}  // namespace linux_e2e
