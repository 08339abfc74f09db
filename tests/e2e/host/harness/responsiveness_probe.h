// Watches how long the program's GUI thread keeps a window waiting while a test does something
// to it: the driver's "responsiveness" runs alongside and reports the slowest answer.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

#include "harness/driver.h"
#include "harness/process.h"

namespace e2e {

class ResponsivenessProbe {
 public:
  // Starts asking at once, for `duration`.
  ResponsivenessProbe(Hwnd window, std::chrono::milliseconds duration);
  // Waits for the probe's end; the slowest answer in milliseconds.
  long long LongestMs();

 private:
  std::filesystem::path output_;
  std::optional<ChildProcess> probe_;
  std::chrono::milliseconds duration_;
};

}  // namespace e2e
