#include "forms/ExceptionShield.h"

namespace forms {

namespace {

ExceptionHandler& InstalledHandler() {
  static ExceptionHandler handler;
  return handler;
}

}  // namespace

void SetExceptionHandler(ExceptionHandler handler) {
  InstalledHandler() = std::move(handler);
}

void ReportEscapedException(const std::exception& e) noexcept {
  try {
    if (InstalledHandler()) {
      InstalledHandler()(e);
    } else {
      ShowFallbackErrorBox(e);
    }
  } catch (...) {
    // The handler itself failed; there is nobody left to tell, and unwinding further is worse.
  }
}

}  // namespace forms
