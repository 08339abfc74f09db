// Exceptions must never unwind through GTK's C frames (a signal handler, a timeout, a dialog's
// response): every call from the toolkit into our code runs inside Shielded, which hands
// anything thrown to the program's handler.
#pragma once

#include <exception>
#include <functional>
#include <stdexcept>

namespace forms::gtk {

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

}  // namespace forms::gtk
