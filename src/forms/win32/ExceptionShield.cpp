#include "forms/win32/ExceptionShield.h"

#include <string>

#include "forms/Text.h"
#include "forms/win32/Win32Api.h"

namespace forms::win32 {

namespace {

ExceptionHandler& InstalledHandler() {
  static ExceptionHandler handler;
  return handler;
}

void ShowFallbackBox(const std::exception& e) {
  const std::wstring text = FromUtf8(e.what());
  MessageBoxW(GetActiveWindow(), text.c_str(), L"Error", MB_ICONSTOP | MB_OK);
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
      ShowFallbackBox(e);
    }
  } catch (...) {
    // The handler itself failed; there is nobody left to tell, and unwinding further is worse.
  }
}

}  // namespace forms::win32
