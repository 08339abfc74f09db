#include "native_pinewink.h"

#include <csignal>
#include <stdexcept>

#include "harness/desktop.h"
#include "harness/wait.h"

namespace linux_e2e {

NativePinewink::NativePinewink(const std::filesystem::path& workingDir) {
  process_ = std::make_unique<e2e::ChildProcess>(std::vector<std::string>{PINEWINK_PROGRAM},
                                                 ArtifactDir() / "pinewink.log", workingDir);
  X11Windows x;
  const bool shown = e2e::WaitUntil([&] {
    if (!process_->Running()) return true;  // gone: no point waiting
    for (unsigned long window : x.FindByTitle(kTreeTitle)) {
      if (x.Pid(window) == process_->Pid() && x.Viewable(window)) {
        tree_ = window;
        return true;
      }
    }
    return false;
  });
  if (!shown || !tree_) throw std::runtime_error("pinewink showed no tree window");
}

NativePinewink::~NativePinewink() {
  if (!process_->Running()) return;
  process_->Signal(SIGTERM);
  if (!process_->WaitForExit(e2e::kDeadline)) process_->Kill();
}

}  // namespace linux_e2e
