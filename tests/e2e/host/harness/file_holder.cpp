/*
 * Runs the driver's hold-file command as a child process and polls its output file until the hold
 * is reported; killing the child ends it.
 */
#include "harness/file_holder.h"

#include <stdexcept>

#include "harness/dialog_controls.h"
#include "harness/environment.h"
#include "harness/media.h"
#include "harness/wait.h"
#include "harness/wine_paths.h"

namespace e2e {

FileHolder::FileHolder(const std::filesystem::path& file) {
  std::filesystem::path answer = ArtifactDir() / "file-holder.txt";
  // An old answer could already contain "held=1" and end the wait before this file is held.
  std::filesystem::remove(answer);
  // Held far longer than any test needs; the destructor ends it.
  holder_.emplace(std::vector<std::string>{"wine", (Win32Bin() / "wdriver.exe").string(),
                                           "hold-file", Utf8Hex(WindowsPath(file)), "600000"},
                  answer);
  bool held = WaitUntil([&] {
    // A child that has ended cannot report any more, so fail now.
    if (!holder_->Running())
      throw std::runtime_error("wdriver hold-file ended: see " + answer.string());
    return std::filesystem::exists(answer) && ReadFile(answer).find("held=1") != std::string::npos;
  });
  if (!held) throw std::runtime_error("the file was not held in time");
}

FileHolder::~FileHolder() {
  holder_->Kill();
}

}  // namespace e2e
