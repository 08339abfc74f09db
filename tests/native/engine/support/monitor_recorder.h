// parec on the null sink's monitor, writing raw 44.1 kHz stereo 16-bit to a file until stopped.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace enginetest {

class MonitorRecorder {
 public:
  MonitorRecorder(const std::string& sink, const std::string& path);
  ~MonitorRecorder();
  MonitorRecorder(const MonitorRecorder&) = delete;
  MonitorRecorder& operator=(const MonitorRecorder&) = delete;
  // The monitor delivers silence as soon as parec is connected.
  bool WaitUntilRecording();
  // How much has been recorded so far, in seconds.
  double RecordedSeconds() const;
  std::vector<uint8_t> Stop();

 private:
  std::string path_;
  pid_t pid_ = -1;
};

}  // namespace enginetest
