// Exceptions must never unwind through the system's frames (a window procedure, a timer or a
// dialog callback called by user32): the behaviour would be undefined.  Every call from the system
// into our code runs inside Shielded, which hands anything thrown to the program's handler.
#pragma once

#include <exception>
#include <functional>
#include <stdexcept>

namespace forms::win32 {

using ExceptionHandler = std::function<void(const std::exception&)>;

// Installs the handler that hears exceptions escaping listener or timer code (the program sets
// its application's default handler here).  Without one, an error box shows the message.
void SetExceptionHandler(ExceptionHandler handler);
void ReportEscapedException(const std::exception& e) noexcept;

template <typename F>
void Shielded(F&& body) noexcept {
  try {
    body();
  } catch (const std::exception& e) {
    ReportEscapedException(e);
  } catch (...) {
    ReportEscapedException(std::runtime_error("Unknown error"));
  }
}

}  // namespace forms::win32
