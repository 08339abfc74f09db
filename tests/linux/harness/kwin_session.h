// KDE's compositor for a case: kwin_wayland nested in the test's X display (its X11 backend),
// one output of 1024x768 drawn into an X window of its own, on a private session bus, with a
// runtime folder and a home of its own (KWin writes its configuration there on start).  Its layer
// shell is older than sway's (version 3 in KWin 5.27: no keyboard "on demand").  What it shows is
// read from its window on the X display (no screenshot protocol of KWin's serves a test), and the
// pointer and the keys go into that window, as the X server delivers a user's: KWin hands them to
// its seat.  Everything it starts is stopped again when it goes away.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "harness/screenshot.h"
#include "harness/wayland_session.h"

namespace linux_e2e {

// Empty when a nested KWin can be started here, else what is missing (for a skip message).
std::string MissingKwin();

#define LINUX_E2E_REQUIRE_KWIN()                                                       \
  do {                                                                                 \
    if (std::string missing = linux_e2e::MissingKwin(); !missing.empty())              \
      GTEST_SKIP() << "needs " << missing << ": run scripts/setup (it installs them)"; \
  } while (0)

class KwinSession {
 public:
  // The size KWin asks for its output's window; a window manager may make it smaller, and the
  // output follows the window's size.
  static constexpr int kWidth = 1024, kHeight = 768;

  // Starts KWin and waits until its output's window is on the X display.  Logs go into the
  // folder given.  Throws std::runtime_error if it does not start.
  explicit KwinSession(const std::filesystem::path& logs);
  ~KwinSession();
  KwinSession(const KwinSession&) = delete;
  KwinSession& operator=(const KwinSession&) = delete;

  std::vector<std::string> ClientCommand(const std::vector<std::string>& argv) const;
  // The output as its window shows it, at the window's size.
  e2e::Image Screenshot(const std::filesystem::path& savedAs) const;

  // The pointer to a point of the output; a click there with a button (1 left, 3 right).
  void PointerTo(int x, int y) const;
  void Click(int x, int y, int button) const;
  // A key by its X keysym name ("Down", "Return", "Escape").
  void Key(const std::string& name) const;

 private:
  // The point of the X display at a point of the output (its window's, where it lies now).
  std::pair<int, int> OnDisplay(int x, int y) const;

  static constexpr const char* kSocketName = "wayland-pinewink";
  RuntimeFolder runtime_{"pinewink-kwin"};
  std::unique_ptr<OnPrivateBus> session_;
  unsigned long window_ = 0;  // the output's X window
};

}  // namespace linux_e2e
