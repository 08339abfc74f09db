// The one way the engine's parts report a failure: an exception carrying the contract's error
// code and, where the system, the sound server or the decoder said why, its reason in their own
// words. The entry layer turns it into a failed result and the handle's last error and reason.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

#include "elamp.h"

namespace elamp {

// A failure as a handle keeps it: the code that ESLastError returns and the reason that
// ESLastErrorReason hands out ("" when nothing said why).
struct Failure {
  int32_t code = ES_ERR_NONE;
  std::string reason;

  bool Happened() const { return code != ES_ERR_NONE; }
};

class EngineError : public std::exception {
 public:
  // reason: what was being done and what the system answered, e.g. "connecting to the sound
  // server: Connection refused".
  explicit EngineError(int32_t code, std::string reason = {}) : failure_{code, std::move(reason)} {}
  explicit EngineError(Failure failure) : failure_(std::move(failure)) {}
  int32_t Code() const { return failure_.code; }
  const std::string& Reason() const { return failure_.reason; }
  const Failure& AsFailure() const { return failure_; }
  const char* what() const noexcept override {
    return failure_.reason.empty() ? "elamp engine error" : failure_.reason.c_str();
  }

 private:
  Failure failure_;
};

// The failure that an exception caught on the way out stands for: an EngineError's own, a
// failed allocation as ES_ERR_MEMORY, anything else as `otherwise` (with a standard exception's
// text as its reason).
Failure FailureOf(std::exception_ptr caught, int32_t otherwise);

// "<doing>: <the system's words for an errno value>".
std::string ErrnoReason(const std::string& doing, int error);

#ifdef _WIN32
// "<doing>: <the system's words for a Win32 error or an HRESULT>", or its number in hex where the
// system has no words for it (DirectSound's own codes).
std::string WindowsReason(const std::string& doing, unsigned long code);
#endif

}  // namespace elamp
