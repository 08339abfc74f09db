// The recording module that the program finds as its engine (app_tests' folder holds it under
// the name elamp.esp), and the calls it heard, by entry name.
#pragma once

#include <string>
#include <vector>

#include "recording.h"

struct EngineRecorder : recording::RecordingModule {
  EngineRecorder() : RecordingModule(APP_TEST_ENGINE) {}

  // The entries called since the last ClearCalls, without their arguments.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const std::string& call : Calls()) names.push_back(call.substr(0, call.find('(')));
    return names;
  }
};

using Entries = std::vector<std::string>;

// The player's calls for the start sequence: InputName, Open, InitStream, Play.
inline Entries StartSequence() {
  return {"ESSetInputName", "ESSetInputMode",  "ESSetInputName", "ESSetOutputMode",
          "ESSetOutputName", "ESSetPriority",  "ESOpen",         "ESSetDevNum",
          "ESInitStream",    "ESSetLimits",    "ESSetLimits",    "ESPlay"};
}

inline Entries Restart() {
  return {"ESGetPlayerMode", "ESSetDevNum", "ESInitStream", "ESSetLimits", "ESSetLimits", "ESPlay"};
}

inline Entries Concat(Entries a, const Entries& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
