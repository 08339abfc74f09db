// The control functions a test reaches through recording.h.
#include <algorithm>
#include <cstring>

#include "recording_state.h"

using namespace recording_module;

extern "C" {

void RecReset(void) {
  ResetState();
}

// Empties the log alone: scripted results, texts, faults, mode and registered callbacks stay, so a
// test can drop the setup calls and go on with the same script.
void RecClearCalls(void) {
  TheState().calls.clear();
}

int32_t RecCallCount(void) {
  return static_cast<int32_t>(TheState().calls.size());
}

// Copies call `index` (terminated, cut to fit) and returns its full length; -1 past the end.
int32_t RecCallText(int32_t index, char* buffer, int32_t capacity) {
  const auto& calls = TheState().calls;
  // The sign is checked before the cast, since a negative index would turn into a huge unsigned
  // one.
  if (index < 0 || static_cast<size_t>(index) >= calls.size()) return -1;
  const std::string& call = calls[static_cast<size_t>(index)];
  if (buffer && capacity > 0) {
    // One byte of the capacity is kept for the terminator: a 10-character call with capacity 5
    // gives 4 characters and the terminator, and still returns 10, which tells the caller that it
    // was cut.
    const size_t copied = std::min(call.size(), static_cast<size_t>(capacity) - 1);
    std::memcpy(buffer, call.data(), copied);
    buffer[copied] = '\0';
  }
  return static_cast<int32_t>(call.size());
}

// Takes effect in the entries that return through Answer. ESInitModule, ESGetPlayerMode,
// ESLastError and the four text entries return values from elsewhere, so a result scripted for
// them does not change what they return.
void RecSetResult(const char* entry, int32_t result, int32_t code) {
  TheState().results[entry] = {result, code};
}

void RecSetMode(int32_t mode) {
  TheState().mode = mode;
}

void RecSetText(const char* entry, const char* text) {
  TheState().texts[entry] = text;
}

void RecSetTextFault(const char* entry, int32_t fault) {
  TheState().textFaults[entry] = fault;
}

// Each returns what the registered callback answered, or -1 when none is registered.
int32_t RecInvokeOutputData(const void* pcm, int32_t bytes) {
  // The callback's answer passes through unchanged, so a callback that itself returns -1 looks the
  // same as none registered.
  const State& s = TheState();
  return s.outputData ? s.outputData(s.outputUser, pcm, bytes) : -1;
}

int32_t RecInvokeOutputAction(int32_t action, int32_t rate, int32_t channels, int32_t bits) {
  const State& s = TheState();
  return s.outputAction ? s.outputAction(s.outputUser, action, rate, channels, bits) : -1;
}

int32_t RecInvokeInputOpen(void) {
  const State& s = TheState();
  return s.inputOpen ? s.inputOpen(s.inputUser) : -1;
}

int32_t RecInvokeInputClose(void) {
  const State& s = TheState();
  return s.inputClose ? s.inputClose(s.inputUser) : -1;
}

int32_t RecInvokeInputGetSize(int32_t* bytes) {
  const State& s = TheState();
  return s.inputGetSize ? s.inputGetSize(s.inputUser, bytes) : -1;
}

int32_t RecInvokeInputSeek(int32_t offset) {
  const State& s = TheState();
  return s.inputSeek ? s.inputSeek(s.inputUser, offset) : -1;
}

int32_t RecInvokeInputRead(void* buffer, int32_t bytes, int32_t* bytesRead) {
  const State& s = TheState();
  return s.inputRead ? s.inputRead(s.inputUser, buffer, bytes, bytesRead) : -1;
}

}  // extern "C"
