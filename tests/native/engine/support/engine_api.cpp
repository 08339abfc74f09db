/*
 * Binds the engine module's entries into one table of function pointers and runs two call
 * sequences on it. LoadEngine goes through OpenModule and FindEntry, which hide the platform's
 * loader, and keeps table and outcome in statics, so the first call settles both for the process.
 * ReasonOf and Starts work on the table they are handed.
 */
#include "engine_api.h"

#include <chrono>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace enginetest {
namespace {

#ifdef _WIN32
void* OpenModule(const std::string& path) {
  std::wstring wide(path.begin(), path.end());
  return LoadLibraryW(wide.c_str());
}
void* FindEntry(void* module, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}
#else
void* OpenModule(const std::string& path) {
  // RTLD_NOW makes an unresolved symbol fail the load here instead of at a later call.
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}
void* FindEntry(void* module, const char* name) {
  return dlsym(module, name);
}
#endif

}  // namespace

std::string ReasonOf(const EngineApi& engine, ESHandle h) {
  int32_t length = -1;
  if (!engine.ESLastErrorReason(h, nullptr, &length) || length < 0) return "<query failed>";
  // One byte more than the length, for a terminator: length 5 gives capacity 6, and the resize
  // below cuts back to 5.
  std::string reason(static_cast<size_t>(length) + 1, '\0');
  int32_t capacity = length + 1;
  if (!engine.ESLastErrorReason(h, reason.data(), &capacity)) return "<query failed>";
  reason.resize(static_cast<size_t>(length));
  return reason;
}

bool Starts(const EngineApi& engine, ESHandle h) {
  if (!engine.ESInitStream(h) || !engine.ESPlay(h)) return false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while ((engine.ESGetPlayerMode(h) & 0xff) == ES_MODE_PLAYING &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Still playing after 30 s counts as started, and so does an end without an error.
  return !((engine.ESGetPlayerMode(h) & 0xff) == ES_MODE_ENDED && engine.ESLastError(h) != 0);
}

const EngineApi* LoadEngine(const std::string& path, std::string* error) {
  static EngineApi api;
  static std::string loadError;
  static bool tried = false;
  if (!tried) {
    // Set before loading, so a failure is kept too: later calls return the same error, whatever
    // their path.
    tried = true;
    void* module = OpenModule(path);
    if (!module) {
      loadError = "cannot load " + path;
    } else {
#define ENGINE_API_BIND(result, name, params)                        \
  api.name = reinterpret_cast<name##Proc>(FindEntry(module, #name)); \
  if (api.name)                                                      \
    ++api.bound;                                                     \
  else                                                               \
    loadError += std::string(loadError.empty() ? "missing: " : ", ") + #name;
      ELAMP_ENTRIES(ENGINE_API_BIND)
      ELAMP_OPTIONAL_ENTRIES(ENGINE_API_BIND)
#undef ENGINE_API_BIND
    }
  }
  if (!loadError.empty()) {
    if (error) *error = loadError;
    return nullptr;
  }
  return &api;
}

}  // namespace enginetest
