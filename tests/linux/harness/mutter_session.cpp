#include "harness/mutter_session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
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

// The processes a process started, as the kernel lists them.
std::vector<pid_t> ChildrenOf(pid_t parent) {
  std::ifstream list("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) +
                     "/children");
  std::vector<pid_t> children;
  for (pid_t child = 0; list >> child;) children.push_back(child);
  return children;
}

bool Alive(pid_t pid) {
  return kill(pid, 0) == 0;
}

}  // namespace

std::string MissingMutter() {
  for (const char* program : {"mutter", "dbus-run-session", "Xwayland"})
    if (!e2e::OnPath(program)) return program;
  return {};
}

// A session that does not come up is stopped before the failure goes on: nothing of it is left
// for the next case (an XWayland that holds an X display number, a bus).
MutterSession::MutterSession(const std::filesystem::path& logs) {
  try {
    Start(logs);
  } catch (...) {
    Stop();
    throw;
  }
}

MutterSession::~MutterSession() {
  Stop();
}

void MutterSession::Start(const std::filesystem::path& logs) {
  char folder[] = "/tmp/pinewink-mutter-XXXXXX";
  if (!mkdtemp(folder)) throw std::runtime_error("no runtime folder for mutter");
  runtimeDir_ = folder;
  // This session's log alone: the display is read from its first lines, and a log of an earlier
  // run of the case (which got another display) would name that one.
  const std::filesystem::path log = logs / "mutter.log";
  std::filesystem::remove(log);
  session_ = std::make_unique<e2e::ChildProcess>(
      std::vector<std::string>{"env", "XDG_RUNTIME_DIR=" + runtimeDir_.string(), "dbus-run-session",
                               "--", "mutter", "--headless", "--wayland", "--virtual-monitor",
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
    for (const auto& entry : std::filesystem::directory_iterator(runtimeDir_))
      if (entry.path().filename().string().rfind(".mutter-Xwaylandauth.", 0) == 0)
        xAuthority_ = entry.path();
    return !xAuthority_.empty() && std::filesystem::exists(runtimeDir_ / kSocketName);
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

void MutterSession::Stop() {
  if (!session_) return;
  // mutter is dbus-run-session's child; once it has ended, dbus-run-session ends its bus and
  // itself.  Killing dbus-run-session first would leave mutter and its XWayland running.
  for (pid_t child : ChildrenOf(session_->Pid())) {
    kill(child, SIGTERM);
    e2e::WaitUntil([&] { return !Alive(child) || !session_->Running(); });
  }
  if (session_->Running()) {
    session_->Signal(SIGTERM);
    if (!session_->WaitForExit(e2e::kDeadline)) session_->Kill();
  }
  session_.reset();
  std::error_code ec;
  if (!runtimeDir_.empty()) std::filesystem::remove_all(runtimeDir_, ec);
}

}  // namespace linux_e2e
