/*
 * Pieces for running Wayland programs under test: a check for installed programs, a runtime folder
 * that lives as long as its object, the command line that points a client at a compositor, and a
 * program run on a D-Bus session bus of its own. OnPrivateBus keeps only the dbus-run-session
 * process and looks up its children when it has to stop them.
 */
#include "harness/wayland_session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <stdexcept>

#include "harness/wait.h"

namespace linux_e2e {

namespace {

// Signal 0 delivers nothing and only asks whether the process can be signalled.
bool Alive(pid_t pid) {
  return kill(pid, 0) == 0;
}

}  // namespace

std::string FirstMissingProgram(std::initializer_list<const char*> programs) {
  for (const char* program : programs)
    if (!e2e::OnPath(program)) return program;
  return {};
}

RuntimeFolder::RuntimeFolder(const std::string& prefix) {
  // mkdtemp replaces the six X's inside this string, so `name` holds the real path afterwards.
  std::string name = "/tmp/" + prefix + "-XXXXXX";
  if (!mkdtemp(name.data())) throw std::runtime_error("no runtime folder " + name);
  path_ = name;  // mkdtemp makes it 0700, as a session's runtime folder is
}

RuntimeFolder::~RuntimeFolder() {
  // With an error code remove_all reports failure without a filesystem exception, which must not
  // leave a destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> WaylandClientCommand(const std::string& waylandDisplay,
                                              const std::filesystem::path& runtimeDir,
                                              const std::vector<std::string>& argv) {
  std::vector<std::string> command{"env", "-u", "DISPLAY", "WAYLAND_DISPLAY=" + waylandDisplay,
                                   "XDG_RUNTIME_DIR=" + runtimeDir.string()};
  command.insert(command.end(), argv.begin(), argv.end());
  return command;
}

OnPrivateBus::OnPrivateBus(const std::vector<std::string>& environment,
                           const std::vector<std::string>& argv, const std::filesystem::path& log) {
  std::vector<std::string> command{"env"};
  command.insert(command.end(), environment.begin(), environment.end());
  command.insert(command.end(), {"dbus-run-session", "--"});
  command.insert(command.end(), argv.begin(), argv.end());
  session_ = std::make_unique<e2e::ChildProcess>(command, log);
}

// Ends the children before dbus-run-session, one at a time, each wait stopping early once the
// session itself is over. If the session still runs it gets SIGTERM, and is killed when it
// outlasts the deadline.
OnPrivateBus::~OnPrivateBus() {
  for (pid_t child : Processes()) {
    kill(child, SIGTERM);
    e2e::WaitUntil([&] { return !Alive(child) || !session_->Running(); });
  }
  if (session_->Running()) {
    session_->Signal(SIGTERM);
    if (!session_->WaitForExit(e2e::kDeadline)) session_->Kill();
  }
}

bool OnPrivateBus::Running() {
  return session_->Running();
}

std::vector<pid_t> OnPrivateBus::Processes() const {
  // As the kernel lists a process's children (env has become dbus-run-session).
  const pid_t parent = session_->Pid();
  std::ifstream list("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) +
                     "/children");
  std::vector<pid_t> children;
  // A list that cannot be opened, as when the process is gone, yields no children.
  for (pid_t child = 0; list >> child;) children.push_back(child);
  return children;
}

}  // namespace linux_e2e
