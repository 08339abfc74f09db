// A session bus of a case's (or a benchmark's) own, for the native program and the tools that
// talk to it as a desktop would (playerctl, gdbus).
#pragma once

#include <filesystem>
#include <memory>

#include "harness/process.h"
#include "harness/scoped_environment.h"

namespace e2e {

// A private bus daemon, its address in DBUS_SESSION_BUS_ADDRESS for as long as it lives (so
// that the program and every tool started meanwhile find it), the variable put back afterwards.
// Its configuration names no service folders: nothing is started on demand (no accessibility
// bus, no settings daemon), so that what is on the bus is what the caller put there.  GTK's
// accessibility bridge, finding no accessibility bus there, would warn: it is left out.
class PrivateSessionBus {
 public:
  // Its configuration and address files go into the folder given.  Throws std::runtime_error if
  // the daemon does not start.
  explicit PrivateSessionBus(const std::filesystem::path& folder);
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

 private:
  ScopedEnvironment noBridge_{"NO_AT_BRIDGE", "1"};
  ScopedEnvironment address_{"DBUS_SESSION_BUS_ADDRESS"};  // set once the daemon is up
  std::unique_ptr<ChildProcess> daemon_;
};

}  // namespace e2e
