// Starting Linux processes (wine, xdotool, import, parec) and waiting for them with deadlines.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;

struct CommandResult {
  int exitCode = -1;  // 128 + signal when it was killed
  bool timedOut = false;
  std::string out;
  std::string err;
  bool Succeeded() const { return !timedOut && exitCode == 0; }
};

// Runs a program (searched on PATH) with no input, collects what it prints, and kills it if it
// is not done by the deadline.
CommandResult Run(const std::vector<std::string>& argv, std::chrono::milliseconds deadline = 60s,
                  const std::filesystem::path& workingDir = {});

// Whether a program is on the PATH (for a case's skip message).
bool OnPath(const std::string& program);

// "xdotool mousemove 10 20" for messages.
std::string CommandLine(const std::vector<std::string>& argv);

// A process that runs alongside the test.  Whatever is still running when the object goes away
// is killed and reaped, so a failing test leaves nothing behind.
class ChildProcess {
 public:
  // Output goes to outputFile (appended), or nowhere.
  ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& outputFile = {},
               const std::filesystem::path& workingDir = {});
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&&) = delete;
  ChildProcess(const ChildProcess&) = delete;
  ~ChildProcess();

  pid_t Pid() const { return pid_; }
  bool Running();
  // The exit status once it has ended within the deadline.
  std::optional<int> WaitForExit(std::chrono::milliseconds deadline);
  std::optional<int> ExitStatus() const { return exitStatus_; }
  void Signal(int signal);
  void Kill();  // SIGKILL, then reaps

 private:
  bool Reap(bool block);
  pid_t pid_ = -1;
  std::optional<int> exitStatus_;
};

}  // namespace e2e
