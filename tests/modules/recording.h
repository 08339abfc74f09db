// A test's handle on a recording module: the module that the player under test loads exports the
// 34 engine entries plus a small control surface; this class reaches that surface in the very
// instance the player uses (same full path, so the system hands out the same module).
#pragma once

#include <string>
#include <vector>

#include "recording_exports.h"
#include "recording_paths.h"  // generated: RECORDING_MODULE_* paths of the built variants

namespace recording {

// The module files built by tests/modules (absolute paths).
enum class Variant {
  kFull,                      // all 34 entries and the optional ones
  kWithoutESInitModule,       // one entry missing: the first
  kWithoutESGetVersion,       // one entry missing: one the player never calls
  kWithoutESLastError,        // one entry missing: the last of the 34
  kWithoutESLastErrorReason,  // an optional entry missing
  kWithoutESGetTag,           // the other optional entry missing
  kInitReturnsZero,           // ESInitModule returns 0
  kLeavesMark,                // all entries; loading it leaves "<its path>.loaded"
};
std::string ModulePath(Variant variant);

class RecordingModule {
 public:
  // Loads the module (holding a reference of its own, so the log survives the player unloading
  // it) and clears its state: log, scripted results, texts, mode.
  explicit RecordingModule(const std::string& path = ModulePath(Variant::kFull));
  ~RecordingModule();
  RecordingModule(const RecordingModule&) = delete;
  RecordingModule& operator=(const RecordingModule&) = delete;

  // The calls so far, one line each: "ESSetInputName(42,\"a.mp3\")", "ESGetName(null,0)".
  std::vector<std::string> Calls() const;
  void ClearCalls() const;

  // Every call of entry returns result, and ESLastError reports code after it.
  void SetResult(const std::string& entry, int32_t result, int32_t code) const;
  void Fail(const std::string& entry, int32_t code) const { SetResult(entry, 0, code); }
  void SetMode(int32_t mode) const;  // what ESGetPlayerMode returns
  void SetText(const std::string& entry, const std::string& text) const;
  void SetTextFault(const std::string& entry, int32_t fault) const;  // RECORDING_TEXT_*

  // Calls the callback the player registered, as the engine would; -1 when none is registered.
  int32_t InvokeOutputData(const void* pcm, int32_t bytes) const;
  int32_t InvokeOutputAction(int32_t action, int32_t rate, int32_t channels, int32_t bits) const;
  int32_t InvokeInputOpen() const;
  int32_t InvokeInputClose() const;
  int32_t InvokeInputGetSize(int32_t* bytes) const;
  int32_t InvokeInputSeek(int32_t offset) const;
  int32_t InvokeInputRead(void* buffer, int32_t bytes, int32_t* bytesRead) const;

 private:
  void* module_;
#define RECORDING_CONTROL_FIELD(result, name, params) name##Fn name##_ = nullptr;
  RECORDING_CONTROL_ENTRIES(RECORDING_CONTROL_FIELD)
#undef RECORDING_CONTROL_FIELD
};

// Whether the module file at path is loaded in this process right now (takes no reference).
bool IsModuleLoaded(const std::string& path);

// How the module logs a pointer argument (the user reference of the callbacks).
std::string PointerText(const void* pointer);

// The platform half: a build path as the system spells it, load by full path, find an
// export, release.
std::string NativeBuildPath(const std::string& buildPath);
void* OpenModuleFile(const std::string& path);
void* FindExport(void* module, const char* name);
void CloseModuleFile(void* module);

}  // namespace recording
