// The desktop a Linux test runs on: the display scripts/with-testenv gives, a window manager on
// it (openbox, started for the test when none runs: keep-above and skip-taskbar are the window
// manager's to honour), and a folder per test for screenshots and logs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "harness/process.h"

namespace linux_e2e {

// Empty when the test can run; otherwise what is missing ("DISPLAY").  Sound adds the sound
// server and its null sink (PULSE_SERVER, PINEWINK_NULL_SINK).
std::string MissingDisplay();
std::string MissingSound();

// A fresh folder for the running test's screenshots and logs, kept after the test:
// build/linux/test-artifacts/<Suite>.<Test>/.
std::filesystem::path ArtifactDir();

// Makes sure a window manager runs on the display for as long as this object lives.  One that
// already runs is used as it is; otherwise openbox is started, and stopped again at the end.
class WindowManager {
 public:
  WindowManager();
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

 private:
  std::unique_ptr<e2e::ChildProcess> started_;
};

}  // namespace linux_e2e

#define LINUX_E2E_REQUIRE_SOUND()                                                   \
  do {                                                                              \
    if (std::string missing = linux_e2e::MissingSound(); !missing.empty())          \
      GTEST_SKIP() << "needs " << missing << ": run it under scripts/with-testenv"; \
  } while (0)

#define LINUX_E2E_REQUIRE_DISPLAY()                                                 \
  do {                                                                              \
    if (std::string missing = linux_e2e::MissingDisplay(); !missing.empty())        \
      GTEST_SKIP() << "needs " << missing << ": run it under scripts/with-testenv"; \
  } while (0)
