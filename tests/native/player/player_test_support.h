// Shared by the player's tests: a player bound to a fresh recording module, and a way to read
// what a call raised.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "player/ElSounds.h"
#include "recording.h"

namespace player_tests {

using Calls = std::vector<std::string>;
using elsounds::TElPlayer;
using elsounds::TElSException;
using recording::ModulePath;
using recording::RecordingModule;
using recording::Variant;

// The code of the TElSException that action raised, or nothing if it returned normally.
inline std::optional<int> RaisedCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const TElSException& e) {
    return e.ErrorCode();
  }
  return std::nullopt;
}

// "ESOpen(42)" for the recording module's handle.
inline std::string Call(const std::string& entry, const std::string& args = "") {
  return entry + "(" + std::to_string(RECORDING_HANDLE) + (args.empty() ? "" : "," + args) + ")";
}

// A player whose engine is the recording module, initialised, with the log cleared.
class InitialisedPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    player.SetPathToDLL(ModulePath(Variant::kFull));
    player.InitModule();
    recorder.ClearCalls();
  }

  RecordingModule recorder{ModulePath(Variant::kFull)};
  TElPlayer player;  // declared after the recorder: de-initialised while the log still exists
};

}  // namespace player_tests
