// What a recording module remembers between calls: the log, the scripted answers, the
// registered callbacks.  One state per loaded module.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "recording_exports.h"

namespace recording_module {

struct ScriptedResult {
  int32_t result;
  int32_t code;  // what ESLastError reports after the call
};

struct State {
  std::vector<std::string> calls;
  std::map<std::string, ScriptedResult> results;
  std::map<std::string, std::string> texts;
  std::map<std::string, int32_t> textFaults;
  int32_t mode = ES_MODE_CLOSED;
  int32_t lastError = ES_ERR_NONE;

  ESOutputDataProc outputData = nullptr;
  ESOutputActionProc outputAction = nullptr;
  void* outputUser = nullptr;
  ESInputOpenProc inputOpen = nullptr;
  ESInputCloseProc inputClose = nullptr;
  ESInputGetSizeProc inputGetSize = nullptr;
  ESInputSeekProc inputSeek = nullptr;
  ESInputReadProc inputRead = nullptr;
  void* inputUser = nullptr;
};

State& TheState();
void ResetState();

// The scripted result of entry (1 unless told otherwise), recording its error code.
ESBool Answer(const char* entry);

// Formatting of logged arguments: numbers in decimal, texts quoted, absent pointers "null".
std::string Arg(int32_t value);
std::string Arg(uint32_t value);
std::string Arg(const char* text);
std::string PointerArg(const void* pointer);  // "null" or its %p form
std::string PresenceArg(bool present);        // "fn" or "null", for callbacks

template <typename... Args>
void Log(const char* entry, const Args&... args) {
  std::string line = std::string(entry) + "(";
  bool first = true;
  ((line += (first ? "" : ","), line += args, first = false), ...);
  TheState().calls.push_back(line + ")");
}

}  // namespace recording_module
