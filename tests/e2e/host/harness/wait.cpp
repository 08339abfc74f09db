/*
 * WaitForFile is WaitUntil with a check of the file's size. The condition runs on the caller's
 * thread, and what it throws ends the wait.
 */
#include "harness/wait.h"

#include <algorithm>
#include <system_error>
#include <thread>

namespace e2e {

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
  auto end = std::chrono::steady_clock::now() + deadline;
  auto pause = 5ms;
  for (;;) {
    if (condition()) return true;
    // Checked after the condition, so even a zero deadline tests once.
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(pause);
    pause = std::min<std::chrono::milliseconds>(pause * 2, 100ms);
  }
}

bool WaitForFile(const std::filesystem::path& file, std::chrono::milliseconds deadline) {
  return WaitUntil(
      [&file] {
        std::error_code error;
        // On failure file_size returns the largest value, hence the error check.
        return std::filesystem::file_size(file, error) > 0 && !error;
      },
      deadline);
}

}  // namespace e2e
