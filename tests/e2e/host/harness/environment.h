// Where the end-to-end tests find their world: the variables scripts/with-testenv exports, the
// win32 tree's products, and a folder per test for screenshots, recordings and logs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace e2e {

// The names of the variables a test needs that are unset, e.g. "DISPLAY, WINEPREFIX"; empty when
// all are there.  Sound adds PULSE_SERVER and PINEWINK_NULL_SINK.
std::string MissingEnvironment(bool needsSound);

// The null sink that scripts/with-testenv made the default sink.
std::string NullSink();

// The win32 tree's bin folder (PINEWINK_WIN32_BIN overrides the configured one).
std::filesystem::path Win32Bin();

// A fresh folder for the running test's screenshots, recordings and program logs, kept after the
// test for whoever looks into a failure: build/e2e/artifacts/<Suite>.<Test>/ (…@openbox/ under
// a window manager).
std::filesystem::path ArtifactDir();

}  // namespace e2e

// Skips the test, saying what is missing, unless it runs inside scripts/with-testenv (or an
// equivalent environment).
#define E2E_REQUIRE_DISPLAY()                                                       \
  do {                                                                              \
    if (std::string missing = e2e::MissingEnvironment(false); !missing.empty())     \
      GTEST_SKIP() << "needs " << missing << ": run it under scripts/with-testenv"; \
  } while (0)

#define E2E_REQUIRE_SOUND()                                                         \
  do {                                                                              \
    if (std::string missing = e2e::MissingEnvironment(true); !missing.empty())      \
      GTEST_SKIP() << "needs " << missing << ": run it under scripts/with-testenv"; \
  } while (0)
