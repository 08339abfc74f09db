/*
 * The constructor starts the driver in the background with its output going to a file; LongestMs
 * waits for that process to end and only then reads the figure.
 */
#include "harness/responsiveness_probe.h"

#include <stdexcept>

#include "harness/environment.h"
#include "harness/key_values.h"
#include "harness/media.h"

namespace e2e {

ResponsivenessProbe::ResponsivenessProbe(Hwnd window, std::chrono::milliseconds duration)
    : output_(ArtifactDir() / "responsiveness.txt"), duration_(duration) {
  // ChildProcess appends, so an earlier probe's lines would otherwise stay ahead of this one's.
  std::filesystem::remove(output_);
  probe_.emplace(
      std::vector<std::string>{"wine", (Win32Bin() / "wdriver.exe").string(), "responsiveness",
                               HwndText(window), std::to_string(duration.count())},
      output_);
}

long long ResponsivenessProbe::LongestMs() {
  if (!probe_->WaitForExit(duration_ + 60s)) throw std::runtime_error("the probe did not end");
  return KeyValues(ReadFile(output_)).Number("longest_ms");
}

}  // namespace e2e
