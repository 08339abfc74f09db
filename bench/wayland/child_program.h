// The program being timed, as a child of the benchmark: started with fork and exec so that the
// clock can be read right before the exec, and always ended again (SIGTERM, then SIGKILL if it
// outlives a generous deadline) and reaped, also when the benchmark gives up on it.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace bench {

class ChildProgram {
 public:
  struct Environment {
    std::vector<std::pair<std::string, std::string>> set;
    std::vector<std::string> unset;
  };

  // Starts the program with no arguments.  Its standard output goes nowhere, its standard error
  // to `stderrFd` (nowhere when -1).  Throws std::runtime_error if it cannot be started.
  ChildProgram(const std::string& program, const Environment& environment, int stderrFd = -1);
  ~ChildProgram();
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  // False once it has ended (then reaped).
  bool Running();

 private:
  pid_t pid_ = -1;
};

// CLOCK_MONOTONIC in milliseconds: the clock of the output frames the compositor reports.
double MonotonicMs();

}  // namespace bench
