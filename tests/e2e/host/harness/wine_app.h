// A Windows program started under Wine for one test, and stopped again whatever the test did.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "harness/driver.h"
#include "harness/process.h"
#include "harness/wait.h"

namespace e2e {

class WineApp {
 public:
  // Starts `wine exe args...` in the exe's folder (or in workingDir, for a test that needs the
  // program's current folder elsewhere); what Wine and the program print goes to
  // <artifacts>/<exe name>.log.
  WineApp(Driver& driver, const std::filesystem::path& exe, std::vector<std::string> args = {},
          const std::filesystem::path& workingDir = {});
  ~WineApp();  // Stop()
  WineApp(const WineApp&) = delete;
  WineApp& operator=(const WineApp&) = delete;

  // The program's Windows process id, once it exists (a new one of that exe name: a leftover
  // instance from an earlier test is never mistaken for it).
  unsigned WindowsPid(std::chrono::milliseconds deadline = kDeadline);

  // Waits for a top-level window of this process; the query's pid is filled in.  Throws, with
  // the process's windows in the message, if none appears in time.
  Hwnd WaitForWindow(WindowQuery query, std::chrono::milliseconds deadline = kDeadline);

  bool Running();
  std::optional<int> WaitForExit(std::chrono::milliseconds deadline = kDeadline);

  // Asks the program to end as a user would: WM_CLOSE to each of its visible windows.
  void RequestClose();
  // Ends it now if it still runs: TerminateProcess through the driver, then SIGKILL.
  void Stop();

 private:
  Driver& driver_;
  std::string exeName_;
  std::vector<unsigned> earlierPids_;
  std::optional<unsigned> windowsPid_;
  std::filesystem::path log_;
  std::optional<ChildProcess> process_;
};

}  // namespace e2e
