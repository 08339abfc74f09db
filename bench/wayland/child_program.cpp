#include "child_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace bench {

ChildProgram::ChildProgram(const std::string& program, const Environment& environment,
                           int stderrFd) {
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("cannot fork");
  if (pid_ == 0) {
    // The benchmark has one thread: the environment may be changed between fork and exec.
    for (const auto& [name, value] : environment.set) setenv(name.c_str(), value.c_str(), 1);
    for (const std::string& name : environment.unset) unsetenv(name.c_str());
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, STDOUT_FILENO);
    dup2(stderrFd >= 0 ? stderrFd : nowhere, STDERR_FILENO);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
}

ChildProgram::~ChildProgram() {
  if (!Running()) return;
  kill(pid_, SIGTERM);
  // A program that does not end on TERM within 10 s (a machine busy with others' builds is slow,
  // not that slow) is killed: the next start must not meet it on the screen.
  for (int i = 0; i < 1000 && Running(); ++i) usleep(10000);
  if (Running()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

bool ChildProgram::Running() {
  if (pid_ < 0) return false;
  if (waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
  return pid_ >= 0;
}

double MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

}  // namespace bench
