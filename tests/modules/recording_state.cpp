/*
 * Keeps the module's one state behind a function, looks up scripted answers in it, and turns call
 * arguments into the text that Log joins into a line.
 */
#include "recording_state.h"

#include <cstdio>

namespace recording_module {

State& TheState() {
  static State state;
  return state;
}

void ResetState() {
  TheState() = State();
}

ESBool Answer(const char* entry) {
  State& state = TheState();
  const auto scripted = state.results.find(entry);
  // An unscripted entry reports success and leaves lastError alone, so a code set by an earlier
  // scripted call stays.
  if (scripted == state.results.end()) return 1;
  state.lastError = scripted->second.code;
  return scripted->second.result;
}

std::string Arg(int32_t value) {
  return std::to_string(value);
}
std::string Arg(uint32_t value) {
  return std::to_string(value);
}
std::string Arg(const char* text) {
  if (!text) return "null";
  std::string quoted(1, '"');
  quoted += text;
  quoted += '"';
  return quoted;
}

std::string PointerArg(const void* pointer) {
  if (!pointer) return "null";
  char text[32];
  std::snprintf(text, sizeof text, "%p", pointer);
  return text;
}

std::string PresenceArg(bool present) {
  return present ? "fn" : "null";
}

}  // namespace recording_module
