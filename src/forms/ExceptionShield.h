// Exceptions must never unwind through the platform's frames (a window procedure, a timer, a
// GTK signal handler or a dialog's callback, all called from C): the behaviour would be
// undefined.  Every call from the platform into our code runs inside Shielded, which hands
// anything thrown to the program's handler.  Both real backends share this; the sim backend
// calls its listeners directly and lets a test see what they throw.
#pragma once

#include <exception>
#include <functional>
#include <stdexcept>

namespace forms {

using ExceptionHandler = std::function<void(const std::exception&)>;

// Installs the handler that hears exceptions escaping listener or timer code (the program sets
// its application's default handler here).  Without one, an error box shows the message.
void SetExceptionHandler(ExceptionHandler handler);
void ReportEscapedException(const std::exception& e) noexcept;

// The error box shown when no handler is installed: each real backend defines it with its own
// kind of box, beside its ShowErrorBox.
void ShowFallbackErrorBox(const std::exception& e);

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

}  // namespace forms
