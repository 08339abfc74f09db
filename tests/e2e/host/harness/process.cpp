/*
 * Starts programs with posix_spawnp and turns their wait statuses into plain exit codes. Run is
 * the blocking path: it spawns with two pipes, alternates between asking waitpid and polling the
 * pipes, and returns the collected output. ChildProcess is the lasting path: output goes straight
 * to a file, and its methods learn of the end through Reap, which stores the status because a
 * child can be reaped only once.
 */
#include "harness/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {

namespace {

int DecodeStatus(int status) {
  // As in a shell, a death by signal is offset by 128: SIGKILL (9) gives 137.
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// The pointers refer into argv's own strings, so argv must outlive the result; the closing null
// marks the end of the list for posix_spawnp.
std::vector<char*> ArgvOf(const std::vector<std::string>& argv) {
  std::vector<char*> pointers;
  for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// Spawns argv with stdin from /dev/null and stdout/stderr on the given descriptors.
pid_t Spawn(const std::vector<std::string>& argv, int outFd, int errFd,
            const std::filesystem::path& workingDir) {
  if (argv.empty()) throw std::invalid_argument("no program to run");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The copies made by dup2 survive the exec, while the callers' originals, opened with O_CLOEXEC,
  // close in the child.
  posix_spawn_file_actions_adddup2(&actions, outFd, 1);
  posix_spawn_file_actions_adddup2(&actions, errFd, 2);
  if (!workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
  pid_t pid = -1;
  std::vector<char*> args = ArgvOf(argv);
  int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
  }
  return pid;
}

}  // namespace

bool OnPath(const std::string& program) {
  return Run({"sh", "-c", "command -v " + program}, std::chrono::seconds(10)).Succeeded();
}

std::string CommandLine(const std::vector<std::string>& argv) {
  std::string line;
  for (const std::string& arg : argv) {
    if (!line.empty()) line += ' ';
    line += arg.find(' ') == std::string::npos ? arg : "'" + arg + "'";
  }
  return line;
}

CommandResult Run(const std::vector<std::string>& argv, std::chrono::milliseconds deadline,
                  const std::filesystem::path& workingDir) {
  int outPipe[2], errPipe[2];
  if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  pid_t pid = -1;
  try {
    pid = Spawn(argv, outPipe[1], errPipe[1], workingDir);
  } catch (...) {
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
    throw;
  }
  // The parent must give up its write ends, or read would never report the end of either pipe.
  close(outPipe[1]);
  close(errPipe[1]);

  CommandResult result;
  auto end = std::chrono::steady_clock::now() + deadline;
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  // Reads what is there; false once both pipes are closed.
  auto drain = [&](int timeoutMs) {
    if (fds[0].fd < 0 && fds[1].fd < 0) return false;
    if (poll(fds, 2, timeoutMs) < 0 && errno != EINTR) return false;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        // poll ignores negative descriptors, so -1 marks this pipe as finished; once both are -1,
        // drain returns false.
        fds[i].fd = -1;
      }
    }
    return true;
  };
  // The end of the process, not of its pipes, ends the call: a program may leave a daemon behind
  // that inherited them (the first Wine program of a prefix starts the desktop's services).
  int status = 0;
  for (;;) {
    pid_t done;
    while ((done = waitpid(pid, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (done == pid) break;
    if (std::chrono::steady_clock::now() >= end) {
      result.timedOut = true;
      kill(pid, SIGKILL);
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    // Waiting up to 20 ms for output paces the loop. With both pipes closed drain returns at once,
    // and the sleep keeps the loop from spinning.
    if (!drain(20)) std::this_thread::sleep_for(5ms);
  }
  // Output written just before the end may still sit in the pipes. The zero timeout takes what is
  // there and stops when poll reports nothing, even if a daemon still holds the write ends.
  while (drain(0) && (fds[0].revents | fds[1].revents) != 0) {
  }
  for (const pollfd& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }
  result.exitCode = DecodeStatus(status);
  return result;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::filesystem::path& outputFile,
                           const std::filesystem::path& workingDir) {
  std::string target = outputFile.empty() ? "/dev/null" : outputFile.string();
  int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot open " + target);
  try {
    pid_ = Spawn(argv, fd, fd, workingDir);
  } catch (...) {
    close(fd);
    throw;
  }
  close(fd);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_), exitStatus_(other.exitStatus_) {
  // Leaves the source without a process, so that its destructor does not kill the one that moved
  // here.
  other.pid_ = -1;
}

ChildProcess::~ChildProcess() {
  Kill();
}

bool ChildProcess::Reap(bool block) {
  if (pid_ < 0 || exitStatus_) return true;
  int status = 0;
  pid_t done;
  while ((done = waitpid(pid_, &status, block ? 0 : WNOHANG)) < 0 && errno == EINTR) {
  }
  if (done == pid_) {
    exitStatus_ = DecodeStatus(status);
    return true;
  }
  return false;
}

bool ChildProcess::Running() {
  return !Reap(false);
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds deadline) {
  auto end = std::chrono::steady_clock::now() + deadline;
  while (Running()) {
    if (std::chrono::steady_clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(10ms);
  }
  return exitStatus_;
}

void ChildProcess::Signal(int signal) {
  // Running reaps a child that has ended, and an unreaped child keeps its pid, so the number has
  // not passed to another process here.
  if (Running()) kill(pid_, signal);
}

void ChildProcess::Kill() {
  if (pid_ < 0 || exitStatus_) return;
  if (Running()) kill(pid_, SIGKILL);
  // Blocks until the killed child is gone, which leaves no zombie and fills exitStatus_: 137,
  // unless the child ended by itself first.
  Reap(true);
}

}  // namespace e2e
