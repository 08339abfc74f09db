/*
 * Drives a recording module from the test's side: a variant becomes a file path, the constructor
 * loads that file and binds each control export to a function pointer, and later calls go through
 * those pointers. The log and the scripted answers live in the module, not in this object, so they
 * are shared with whatever else in the process has the same file loaded. Constructing an object
 * resets that shared state, so do it before the calls that are to be recorded.
 */
#include <cstdio>
#include <stdexcept>

#include "recording.h"

namespace recording {
namespace {

std::string BuildPath(Variant variant) {
  switch (variant) {
    case Variant::kFull:
      return RECORDING_MODULE_FULL;
    case Variant::kWithoutESInitModule:
      return RECORDING_MODULE_WITHOUT_ESInitModule;
    case Variant::kWithoutESGetVersion:
      return RECORDING_MODULE_WITHOUT_ESGetVersion;
    case Variant::kWithoutESLastError:
      return RECORDING_MODULE_WITHOUT_ESLastError;
    case Variant::kWithoutESLastErrorReason:
      return RECORDING_MODULE_WITHOUT_ESLastErrorReason;
    case Variant::kWithoutESGetTag:
      return RECORDING_MODULE_WITHOUT_ESGetTag;
    case Variant::kInitReturnsZero:
      return RECORDING_MODULE_INIT_RETURNS_ZERO;
    case Variant::kLeavesMark:
      return RECORDING_MODULE_LEAVES_MARK;
  }
  // Reached only by a value outside the enumerators; each named one has returned above.
  return "";
}

}  // namespace

std::string ModulePath(Variant variant) {
  return NativeBuildPath(BuildPath(variant));
}

RecordingModule::RecordingModule(const std::string& path) : module_(OpenModuleFile(path)) {
  if (!module_) throw std::runtime_error("cannot load the recording module " + path);
// When a constructor throws, its destructor does not run, so a missing export has to release the
// module here first.
#define RECORDING_CONTROL_BIND(result, name, params)                            \
  name##_ = reinterpret_cast<name##Fn>(FindExport(module_, #name));             \
  if (!name##_) {                                                               \
    CloseModuleFile(module_);                                                   \
    throw std::runtime_error("the recording module " + path + " lacks " #name); \
  }
  RECORDING_CONTROL_ENTRIES(RECORDING_CONTROL_BIND)
#undef RECORDING_CONTROL_BIND
  RecReset_();
}

RecordingModule::~RecordingModule() {
  CloseModuleFile(module_);
}

std::vector<std::string> RecordingModule::Calls() const {
  std::vector<std::string> calls;
  const int32_t count = RecCallCount_();
  for (int32_t i = 0; i < count; ++i) {
    // The null call only asks for the length, terminator excluded; the second call adds one for
    // it: "ESPlay(42)" gives 10, then a capacity of 11.
    std::string call(static_cast<size_t>(RecCallText_(i, nullptr, 0)), '\0');
    RecCallText_(i, call.data(), static_cast<int32_t>(call.size() + 1));
    calls.push_back(call);
  }
  return calls;
}

void RecordingModule::ClearCalls() const {
  RecClearCalls_();
}

// The result reaches only entries that finish with Answer. The text entries, ESInitModule,
// ESGetPlayerMode and ESLastError do not, so a text is made to fail through SetTextFault instead.
void RecordingModule::SetResult(const std::string& entry, int32_t result, int32_t code) const {
  RecSetResult_(entry.c_str(), result, code);
}

void RecordingModule::SetMode(int32_t mode) const {
  RecSetMode_(mode);
}

void RecordingModule::SetText(const std::string& entry, const std::string& text) const {
  RecSetText_(entry.c_str(), text.c_str());
}

void RecordingModule::SetTextFault(const std::string& entry, int32_t fault) const {
  RecSetTextFault_(entry.c_str(), fault);
}

int32_t RecordingModule::InvokeOutputData(const void* pcm, int32_t bytes) const {
  return RecInvokeOutputData_(pcm, bytes);
}

int32_t RecordingModule::InvokeOutputAction(int32_t action, int32_t rate, int32_t channels,
                                            int32_t bits) const {
  return RecInvokeOutputAction_(action, rate, channels, bits);
}

int32_t RecordingModule::InvokeInputOpen() const {
  return RecInvokeInputOpen_();
}
int32_t RecordingModule::InvokeInputClose() const {
  return RecInvokeInputClose_();
}
int32_t RecordingModule::InvokeInputGetSize(int32_t* bytes) const {
  return RecInvokeInputGetSize_(bytes);
}
int32_t RecordingModule::InvokeInputSeek(int32_t offset) const {
  return RecInvokeInputSeek_(offset);
}
int32_t RecordingModule::InvokeInputRead(void* buffer, int32_t bytes, int32_t* bytesRead) const {
  return RecInvokeInputRead_(buffer, bytes, bytesRead);
}

// Null is caught first because C libraries print it differently under %p (glibc gives "(nil)").
std::string PointerText(const void* pointer) {
  if (!pointer) return "null";
  char text[32];
  std::snprintf(text, sizeof text, "%p", pointer);
  return text;
}

}  // namespace recording
