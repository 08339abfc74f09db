/*
 * Carries a test from the loaded module to sound that can be checked, either in a WAV file or in
 * memory. OpenFor applies the settings, opens and initialises a handle; DecodeToWav adds playing,
 * waiting and closing. PacedSink instead collects PCM through callbacks, which share its buffer
 * with the test under a mutex and its counters as atomics.
 */
#include "engine_fixture.h"

#include <thread>

namespace enginetest {

const EngineApi& Engine() {
  std::string error;
  const EngineApi* api = LoadEngine(ELAMP_MODULE_PATH, &error);
  if (!api) {
    ADD_FAILURE() << error;
    // A reference has to be returned and there is no table to refer to, so the whole test process
    // ends here.
    std::abort();
  }
  return *api;
}

void ToneCase::SetUp() {
  if (!HaveTool("sox") || !HaveTool("lame")) GTEST_SKIP() << "needs sox and lame";
  ToneRecipe tone;
  tone.seconds = seconds_;
  ASSERT_TRUE(MakeTone(tone, dir.File("t.wav"), mp3()));
}

bool WaitForMode(ESHandle h, int32_t mode, std::chrono::milliseconds deadline) {
  auto until = std::chrono::steady_clock::now() + deadline;
  while (std::chrono::steady_clock::now() < until) {
    if ((Engine().ESGetPlayerMode(h) & 0xff) == mode) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // One last look, since the sleep may have run past the deadline; a zero deadline still checks
  // once.
  return (Engine().ESGetPlayerMode(h) & 0xff) == mode;
}

::testing::AssertionResult OpenFor(ESHandle h, const std::string& input, int32_t outputMode,
                                   const std::string& outputName) {
  const EngineApi& e = Engine();
  if (!e.ESSetInputName(h, input.c_str()) || !e.ESSetOutputMode(h, outputMode) ||
      !e.ESSetOutputName(h, outputName.c_str()))
    return ::testing::AssertionFailure() << "a setting was refused";
  if (!e.ESOpen(h)) return ::testing::AssertionFailure() << "ESOpen failed: " << e.ESLastError(h);
  if (!e.ESInitStream(h))
    return ::testing::AssertionFailure() << "ESInitStream failed: " << e.ESLastError(h);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult DecodeToWav(const std::string& mp3Path, const std::string& wavPath) {
  // Released by its destructor on every return below, the failures included.
  EngineHandle h;
  ::testing::AssertionResult opened = OpenFor(h, mp3Path, ES_OUTPUT_FILE, wavPath);
  if (!opened) return opened;
  if (!Engine().ESPlay(h)) return ::testing::AssertionFailure() << "ESPlay failed";
  if (!WaitForMode(h, ES_MODE_ENDED, std::chrono::seconds(60)))
    return ::testing::AssertionFailure() << "never reached mode 3";
  Engine().ESClose(h);  // finishes the WAV file
  return ::testing::AssertionSuccess();
}

void PacedSink::Register(ESHandle h) {
  // The engine gets a bare pointer to this sink, so the sink must outlive the callbacks.
  Engine().ESSetOutCB(h, OnData, OnAction, this);
}

std::vector<uint8_t> PacedSink::Received() {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

size_t PacedSink::ReceivedBytes() {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_.size();
}

ESBool ES_CALL PacedSink::OnData(void* user, const void* pcm, int32_t bytes) {
  auto* self = static_cast<PacedSink*>(user);
  {
    // The lock ends with this block, before the sleep, so that a test can read the buffer while
    // the sink is pacing.
    std::lock_guard<std::mutex> lock(self->mutex_);
    const auto* p = static_cast<const uint8_t*>(pcm);
    self->received_.insert(self->received_.end(), p, p + bytes);
  }
  if (self->speed_ > 0 && self->rate_ > 0) {
    // Two bytes per sample: 17640 bytes of stereo at 44100 Hz last 0.1 s, so speed 2 sleeps 0.05
    // s.
    double seconds = bytes / (2.0 * self->channels_ * self->rate_) / self->speed_;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
  return 1;
}

ESBool ES_CALL PacedSink::OnAction(void* user, int32_t action, int32_t rate, int32_t channels,
                                   int32_t) {
  auto* self = static_cast<PacedSink*>(user);
  if (action == ES_OUTPUT_ACTION_INIT) {
    self->rate_ = rate;
    self->channels_ = channels;
    ++self->inits_;
  } else {
    ++self->dones_;
  }
  return 1;
}

}  // namespace enginetest
