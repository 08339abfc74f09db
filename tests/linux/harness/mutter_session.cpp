#include "harness/mutter_session.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "harness/wait.h"

namespace linux_e2e {

namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::string MissingMutter() {
  return FirstMissingProgram({"mutter", "dbus-run-session", "Xwayland"});
}

MutterSession::MutterSession(const std::filesystem::path& logs) {
  // This session's log alone: the display is read from its first lines, and a log of an earlier
  // run of the case (which got another display) would name that one.
  const std::filesystem::path log = logs / "mutter.log";
  std::filesystem::remove(log);
  session_ = std::make_unique<OnPrivateBus>(
      std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime_.Path().string()},
      std::vector<std::string>{"mutter", "--headless", "--wayland", "--virtual-monitor",
                               std::to_string(kWidth) + "x" + std::to_string(kHeight),
                               std::string("--wayland-display=") + kSocketName},
      log);
  // mutter names the X display it chose (the first free one on the machine) in its log.
  static const std::regex kPublicDisplay("Using public X11 display (:[0-9]+)");
  const bool up = e2e::WaitUntil([&] {
    if (!session_->Running()) return true;
    std::smatch found;
    const std::string text = ReadAll(log);
    if (!std::regex_search(text, found, kPublicDisplay)) return false;
    xDisplay_ = found[1];
    for (const auto& entry : std::filesystem::directory_iterator(runtime_.Path()))
      if (entry.path().filename().string().rfind(".mutter-Xwaylandauth.", 0) == 0)
        xAuthority_ = entry.path();
    return !xAuthority_.empty() && std::filesystem::exists(runtime_.Path() / kSocketName);
  });
  if (!up || !session_->Running()) throw std::runtime_error("mutter did not start; see mutter.log");
  // Its XWayland starts as the first X client connects; xdpyinfo is one.
  const bool answers = e2e::WaitUntil([&] {
    return e2e::Run(
               {"env", "DISPLAY=" + xDisplay_, "XAUTHORITY=" + xAuthority_.string(), "xdpyinfo"},
               std::chrono::seconds(20))
        .Succeeded();
  });
  if (!answers) throw std::runtime_error("mutter's XWayland does not answer on " + xDisplay_);
}

MutterSession::~MutterSession() = default;

}  // namespace linux_e2e
