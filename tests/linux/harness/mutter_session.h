// GNOME's compositor for a case: mutter, headless, on a private session bus (dbus-run-session),
// one virtual monitor, its Wayland socket and its XWayland server in a runtime folder of its own.
// It offers no layer shell, so the program runs through XWayland there, managed by mutter's own
// X11 window manager.  Everything it starts is stopped again when it goes away: mutter first (it
// takes its XWayland with it), then the bus.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "harness/wayland_session.h"

namespace linux_e2e {

// Empty when a mutter session can be started here, else what is missing (for a skip message).
std::string MissingMutter();

#define LINUX_E2E_REQUIRE_MUTTER()                                                     \
  do {                                                                                 \
    if (std::string missing = linux_e2e::MissingMutter(); !missing.empty())            \
      GTEST_SKIP() << "needs " << missing << ": run scripts/setup (it installs them)"; \
  } while (0)

class MutterSession {
 public:
  static constexpr int kWidth = 1024, kHeight = 768;

  // Starts mutter and waits until its XWayland takes connections.  Logs go into the folder given.
  // Throws std::runtime_error if it does not start.
  explicit MutterSession(const std::filesystem::path& logs);
  ~MutterSession();
  MutterSession(const MutterSession&) = delete;
  MutterSession& operator=(const MutterSession&) = delete;

  // The Wayland socket's full path (a client takes it as WAYLAND_DISPLAY), and the X display of
  // its XWayland with the file that authorizes a client there.
  std::string WaylandDisplay() const { return (runtime_.Path() / kSocketName).string(); }
  const std::string& XDisplay() const { return xDisplay_; }
  const std::filesystem::path& XAuthority() const { return xAuthority_; }

 private:
  static constexpr const char* kSocketName = "wayland-mutter";
  // Declared in this order, so that a session that does not come up is stopped before the
  // failure goes on and nothing of it is left for the next case (an XWayland that holds an X
  // display number, a bus), and the folder goes after it.
  RuntimeFolder runtime_{"pinewink-mutter"};
  std::string xDisplay_;
  std::filesystem::path xAuthority_;
  std::unique_ptr<OnPrivateBus> session_;
};

}  // namespace linux_e2e
