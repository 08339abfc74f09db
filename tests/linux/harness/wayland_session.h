// What every Wayland desktop of a case's own is made of, whichever compositor runs it: the
// programs it needs, a runtime folder of its own (its sockets, and whatever it and its clients
// keep there), the command line of a client on it, and a compositor on a private session bus.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "harness/process.h"

namespace linux_e2e {

// The first of the programs that is not on PATH; empty when all are.
std::string FirstMissingProgram(std::initializer_list<const char*> programs);

// A fresh folder of mode 0700 under /tmp, named from the prefix given ("pinewink-kwin"), gone
// with everything in it when the object goes.  Throws std::runtime_error if none can be made.
class RuntimeFolder {
 public:
  explicit RuntimeFolder(const std::string& prefix);
  ~RuntimeFolder();
  RuntimeFolder(const RuntimeFolder&) = delete;
  RuntimeFolder& operator=(const RuntimeFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// "env -u DISPLAY WAYLAND_DISPLAY=... XDG_RUNTIME_DIR=..." before a client's argv.  The session
// has no X display of its own: a client that found the test's X display would use what hangs off
// it, such as the session bus that dbus-x11 starts for a display on first use.
std::vector<std::string> WaylandClientCommand(const std::string& waylandDisplay,
                                              const std::filesystem::path& runtimeDir,
                                              const std::vector<std::string>& argv);

// A compositor on a session bus of its own (dbus-run-session), as a desktop session starts it:
// it registers its names there, and no bus is started for it on the test's display.  Stopped by
// process when the object goes: the compositor first (dbus-run-session then ends its bus and
// itself; ended first, it would leave the compositor running).
class OnPrivateBus {
 public:
  // Runs `env <environment...> dbus-run-session -- <argv...>`, its output into the log.
  OnPrivateBus(const std::vector<std::string>& environment, const std::vector<std::string>& argv,
               const std::filesystem::path& log);
  ~OnPrivateBus();
  OnPrivateBus(const OnPrivateBus&) = delete;
  OnPrivateBus& operator=(const OnPrivateBus&) = delete;

  // Whether the session (the compositor, and the bus beside it) still runs.
  bool Running();
  // The processes dbus-run-session started: the bus and the compositor.
  std::vector<pid_t> Processes() const;

 private:
  std::unique_ptr<e2e::ChildProcess> session_;
};

}  // namespace linux_e2e
