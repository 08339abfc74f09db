/*
 * Runs dpi_probe.exe under Wine, passing the window handle in decimal, and parses its standard
 * output.
 */
#include "harness/dpi_probe.h"

#include <stdexcept>
#include <string>

#include "harness/environment.h"
#include "harness/process.h"

namespace e2e {

KeyValues ProbeDpi(Hwnd window) {
  const CommandResult probe =
      Run({"wine", (Win32Bin() / "dpi_probe.exe").string(), std::to_string(window)});
  // Checked before parsing, so a failed run's partial output is never returned as an answer.
  if (!probe.Succeeded()) throw std::runtime_error("dpi probe failed: " + probe.out + probe.err);
  return KeyValues(probe.out);
}

}  // namespace e2e
