/*
 * Forks a child that turns into parec, whose standard output is the recording file. The parent
 * shares no pipe with it: progress is read from the file's size, and the sound itself from the
 * file once the child has ended.
 */
#include "monitor_recorder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "files.h"

namespace enginetest {

using namespace std::chrono_literals;

MonitorRecorder::MonitorRecorder(const std::string& sink, const std::string& path) : path_(path) {
  pid_ = fork();
  if (pid_ == 0) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    std::string device = "--device=" + sink + ".monitor";
    execlp("parec", "parec", device.c_str(), "--raw", "--latency-msec=10", "--format=s16le",
           "--rate=44100", "--channels=2", static_cast<char*>(nullptr));
    _exit(127);
  }
}

MonitorRecorder::~MonitorRecorder() {
  Stop();
}

bool MonitorRecorder::WaitUntilRecording() {
  auto until = std::chrono::steady_clock::now() + 5s;
  while (std::chrono::steady_clock::now() < until) {
    // At 176400 bytes a second this asks for more than 4410 bytes in the file.
    if (RecordedSeconds() > 0.025) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

double MonitorRecorder::RecordedSeconds() const {
  struct stat facts {};
  if (stat(path_.c_str(), &facts) != 0) return 0;
  return static_cast<double>(facts.st_size) / (44100.0 * 4);
}

std::vector<uint8_t> MonitorRecorder::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    // Waiting for the child to end means the file no longer grows when it is read below. With pid_
    // then at -1, a second Stop(), such as the destructor's, signals nobody and just reads the
    // file again.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  return ReadFile(path_);
}

}  // namespace enginetest
