// Records what reaches the PulseAudio null sink (its monitor source) while a test runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "harness/process.h"

namespace e2e {

// Interleaved signed 16-bit stereo at 44100 Hz, time 0 at the start of the recording.
struct Recording {
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;
  std::vector<std::int16_t> samples;
  size_t Frames() const { return samples.size() / kChannels; }
  double Seconds() const { return static_cast<double>(Frames()) / kRate; }
  std::int16_t At(size_t frame, int channel) const { return samples[frame * kChannels + channel]; }
};

Recording ReadRecording(const std::filesystem::path& rawFile);

class SinkRecorder {
 public:
  // Starts parec on <sink>.monitor into rawFile and returns once samples arrive, so that nothing
  // played after the constructor is missed.  Low latency and a sink made with norewinds=1 keep
  // short sounds whole.
  SinkRecorder(const std::string& sink, std::filesystem::path rawFile);
  ~SinkRecorder();
  SinkRecorder(const SinkRecorder&) = delete;
  SinkRecorder& operator=(const SinkRecorder&) = delete;

  // Ends the recording and returns it (the raw file stays for inspection).
  Recording Stop();
  // What has been recorded so far, without stopping.
  Recording SoFar() const;

 private:
  std::filesystem::path file_;
  std::optional<ChildProcess> parec_;
};

}  // namespace e2e
