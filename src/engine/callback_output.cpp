/*
 * Delivers PCM to a host through two callbacks. The action callback hears the format when the
 * output is made and again when it is destroyed; in between, each write goes straight to the data
 * callback. Nothing is queued here, so draining, discarding and pausing have no work to do.
 */
#include "engine/engine_error.h"
#include "engine/output.h"

namespace elamp {
namespace {

// Hands the PCM to the registered callbacks, unpaced: the receiver sets the pace by taking its
// time in the data callback.
class CallbackOutput final : public Output {
 public:
  CallbackOutput(const OutputCallbacks& callbacks, const PcmFormat& format)
      : cb_(callbacks), format_(format) {
    // A refusal throws out of the constructor, so the destructor does not run and a refused INIT
    // gets no DONE.
    if (!cb_.action(cb_.user, ES_OUTPUT_ACTION_INIT, format_.rate, format_.channels,
                    format_.bitsPerSample))
      throw EngineError(ES_ERR_OUTPUT, "the output's action callback refused the format");
  }
  ~CallbackOutput() override {
    cb_.action(cb_.user, ES_OUTPUT_ACTION_DONE, format_.rate, format_.channels,
               format_.bitsPerSample);
  }
  // A copy would send a second DONE for one INIT.
  CallbackOutput(const CallbackOutput&) = delete;
  CallbackOutput& operator=(const CallbackOutput&) = delete;

  size_t Write(const uint8_t* pcm, size_t bytes) override {
    // The block is taken whole or the write throws, never in part; its size must fit an int32_t.
    if (!cb_.data(cb_.user, pcm, static_cast<int32_t>(bytes)))
      throw EngineError(ES_ERR_OUTPUT, "the output's data callback refused the sound");
    return bytes;
  }
  bool Drain() override { return true; }
  void Discard() override {}
  bool Pause() override { return true; }
  void Resume() override {}
  int64_t QueuedFrames() override { return 0; }

 private:
  OutputCallbacks cb_;
  PcmFormat format_;
};

}  // namespace

std::unique_ptr<Output> OpenCallbackOutput(const OutputCallbacks& callbacks,
                                           const PcmFormat& format) {
  // Checked here because the class calls both without a null test.
  if (!callbacks.data || !callbacks.action)
    throw EngineError(ES_ERR_CALLBACK, "the output needs its data and action callbacks");
  return std::make_unique<CallbackOutput>(callbacks, format);
}

}  // namespace elamp
