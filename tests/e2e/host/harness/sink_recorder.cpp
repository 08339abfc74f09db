/*
 * Runs parec in the background writing raw samples to a file, and builds each Recording by reading
 * that file from its start. SoFar can therefore read while parec still writes, whereas Stop ends
 * parec first so that its last samples are included.
 */
#include "harness/sink_recorder.h"

#include <signal.h>

#include <fstream>
#include <stdexcept>

#include "harness/wait.h"

namespace e2e {

Recording ReadRecording(const std::filesystem::path& rawFile) {
  std::ifstream in(rawFile, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + rawFile.string());
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Recording recording;
  size_t frameBytes = sizeof(std::int16_t) * Recording::kChannels;
  // Only whole frames count, as a running parec may have written part of one: 10 bytes give 2
  // frames, so 4 samples, and the last 2 bytes are dropped.
  recording.samples.resize(bytes.size() / frameBytes * Recording::kChannels);
  std::copy_n(bytes.data(), recording.samples.size() * sizeof(std::int16_t),
              reinterpret_cast<char*>(recording.samples.data()));
  return recording;
}

SinkRecorder::SinkRecorder(const std::string& sink, std::filesystem::path rawFile)
    : file_(std::move(rawFile)) {
  // A file left from before would satisfy the wait below before parec delivered anything.
  std::filesystem::remove(file_);
  // parec writes the samples to stdout; its few messages would corrupt them, so they go to a log.
  std::filesystem::path log = file_;
  log += ".log";
  // With exec, parec takes over the shell's process, so Stop's SIGINT reaches parec itself. The
  // names arrive as $0, $1 and $2 and need no quoting of their own.
  std::vector<std::string> argv = {"sh",
                                   "-c",
                                   "exec parec -d \"$0\" --raw --latency-msec=10 --format=s16le "
                                   "--rate=44100 --channels=2 >\"$1\" 2>\"$2\"",
                                   sink + ".monitor",
                                   file_.string(),
                                   log.string()};
  parec_.emplace(argv);
  if (!WaitForFile(file_)) {
    throw std::runtime_error("parec delivered nothing from " + sink + ".monitor; see " +
                             log.string());
  }
}

SinkRecorder::~SinkRecorder() {
  if (parec_) parec_->Kill();
}

Recording SinkRecorder::Stop() {
  if (parec_) {
    parec_->Signal(SIGINT);  // parec flushes what it holds and ends
    if (!parec_->WaitForExit(10s)) parec_->Kill();
    // A second Stop finds no process and just reads the file again.
    parec_.reset();
  }
  return ReadRecording(file_);
}

Recording SinkRecorder::SoFar() const {
  return ReadRecording(file_);
}

}  // namespace e2e
