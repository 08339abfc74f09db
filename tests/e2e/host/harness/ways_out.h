// The two ways a user ends the program: the menu's "Exit", and a close request to the tree.  The
// cases that end the program while it plays, or while the sound server hangs, take each in turn
// and time it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

#include "harness/pinewink_app.h"

namespace e2e {

struct WayOut {
  const char* name;
  bool viaMenu;
};

inline constexpr WayOut kWaysOut[] = {{"Exit", true}, {"CloseRequest", false}};

// Test names and failure messages show the case by its name, not its bytes.
void PrintTo(const WayOut& way, std::ostream* out);
std::string WayOutName(const ::testing::TestParamInfo<WayOut>& info);

// Ends the program that way and returns how long it took from the request to the end of its
// process; nothing when it still runs 10 s later.
std::optional<std::chrono::milliseconds> EndTimed(Pinewink& program, const WayOut& way);

}  // namespace e2e
