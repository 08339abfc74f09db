#include "forms/gtk/ExceptionShield.h"

#include "forms/Text.h"
#include "forms/gtk/Dialogs.h"

namespace forms::gtk {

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
      RunErrorBox(nullptr, L"Error", FromUtf8(e.what()));
    }
  } catch (...) {
    // The handler itself failed; there is nobody left to tell, and unwinding further is worse.
  }
}

}  // namespace forms::gtk
