// The native pinewink of this tree, started as a user starts it, and always stopped again.
#pragma once

#include <filesystem>
#include <memory>

#include "harness/process.h"
#include "harness/x11_windows.h"

namespace linux_e2e {

inline constexpr const char* kTreeTitle = "Pinewink Player 1.0";

class NativePinewink {
 public:
  // Starts the program in the folder given (its output goes to the test's artifacts) and waits
  // until its tree window is on the screen.  Throws if it never appears.
  explicit NativePinewink(const std::filesystem::path& workingDir);
  ~NativePinewink();  // ends the program if it is still running

  unsigned long Tree() const { return tree_; }
  e2e::ChildProcess& Process() { return *process_; }

 private:
  std::unique_ptr<e2e::ChildProcess> process_;
  unsigned long tree_ = 0;
};

}  // namespace linux_e2e
