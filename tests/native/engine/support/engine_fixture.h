// Small helpers shared by the engine tests: the loaded module, a handle that is always released,
// a case with a tone to play, waiting for a mode, and a callback output whose pace the test
// controls.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine_api.h"
#include "media.h"

namespace enginetest {

// The module under test (ELAMP_MODULE_PATH is set by the build); fails the test when missing.
const EngineApi& Engine();

class EngineHandle {
 public:
  EngineHandle() : h_(Engine().ESInitModule()) {}
  ~EngineHandle() {
    if (h_) Engine().ESDeInitModule(h_);
  }
  EngineHandle(const EngineHandle&) = delete;
  EngineHandle& operator=(const EngineHandle&) = delete;
  ESHandle get() const { return h_; }
  operator ESHandle() const { return h_; }
  ESHandle release() { return std::exchange(h_, 0); }

 private:
  ESHandle h_;
};

// A case with a stereo tone of `seconds` at mp3(), made with sox and lame (skipped without them).
class ToneCase : public ::testing::Test {
 protected:
  explicit ToneCase(int seconds = 1) : seconds_(seconds) {}
  void SetUp() override;
  std::string mp3() const { return dir.File("t.mp3"); }
  TempDir dir;

 private:
  int seconds_;
};

// Polls the mode until it equals `mode` or the deadline passes.
bool WaitForMode(ESHandle h, int32_t mode, std::chrono::milliseconds deadline);

// Open + InitStream with the given output, each checked.
::testing::AssertionResult OpenFor(ESHandle h, const std::string& input, int32_t outputMode,
                                   const std::string& outputName);

// Decodes a file to a WAV through omFile and waits for the end (mode 3).
::testing::AssertionResult DecodeToWav(const std::string& mp3Path, const std::string& wavPath);

// An omCallback receiver that keeps what it is given and can play "in real time" at a chosen
// speed, so tests can watch playback, pause it and seek in it.
class PacedSink {
 public:
  explicit PacedSink(double speed = 0) : speed_(speed) {}
  void Register(ESHandle h);
  std::vector<uint8_t> Received();
  size_t ReceivedBytes();
  int rate() const { return rate_; }
  int channels() const { return channels_; }
  int inits() const { return inits_; }
  int dones() const { return dones_; }

 private:
  static ESBool ES_CALL OnData(void* user, const void* pcm, int32_t bytes);
  static ESBool ES_CALL OnAction(void* user, int32_t action, int32_t rate, int32_t channels,
                                 int32_t bits);
  double speed_;  // 0: unpaced, else how many times faster than real time
  std::mutex mutex_;
  std::vector<uint8_t> received_;
  std::atomic<int> rate_{0}, channels_{0}, inits_{0}, dones_{0};
};

}  // namespace enginetest
