#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine_error.h"
#include "output.h"

namespace elamp {
namespace {

// PulseAudio through its simple API. The server's buffer is kept short so that a pause, which
// the simple API can only make by flushing, loses little, and so that draining at the end of a
// track takes a bounded time.
class PulseOutput final : public Output {
 public:
  PulseOutput(const OutputSettings& settings, const PcmFormat& format) : format_(format) {
    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_S16LE;
    spec.rate = static_cast<uint32_t>(format.rate);
    spec.channels = static_cast<uint8_t>(format.channels);

    const uint32_t bytesPerMs = static_cast<uint32_t>(format.rate * format.FrameBytes() / 1000);
    const uint32_t asked =
        static_cast<uint32_t>(settings.bufferCount) * static_cast<uint32_t>(settings.bufferBytes);
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = std::clamp(asked, 50 * bytesPerMs, 250 * bytesPerMs);
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = static_cast<uint32_t>(-1);
    attr.fragsize = static_cast<uint32_t>(-1);
    pieceBytes_ = std::max<size_t>(static_cast<size_t>(20 * bytesPerMs), 1024);
    pieceBytes_ -= pieceBytes_ % static_cast<size_t>(format.FrameBytes());

    int error = 0;
    const char* sink = settings.device.empty() ? nullptr : settings.device.c_str();
    stream_ = pa_simple_new(nullptr, "Pinewink", PA_STREAM_PLAYBACK, sink, "Music", &spec, nullptr,
                            &attr, &error);
    if (!stream_) throw EngineError(ES_ERR_OUTPUT);
  }
  ~PulseOutput() override { pa_simple_free(stream_); }
  PulseOutput(const PulseOutput&) = delete;
  PulseOutput& operator=(const PulseOutput&) = delete;

  size_t Write(const uint8_t* pcm, size_t bytes) override {
    // Small pieces, each written when the server has room for it, keep an interrupt prompt.
    size_t taken = 0;
    while (taken < bytes && !Interrupted()) {
      size_t piece = std::min(pieceBytes_, bytes - taken);
      int error = 0;
      if (pa_simple_write(stream_, pcm + taken, piece, &error) < 0)
        throw EngineError(ES_ERR_OUTPUT);
      taken += piece;
      writtenFrames_ += static_cast<int64_t>(piece) / format_.FrameBytes();
    }
    return taken;
  }

  bool Drain() override {
    // Wait until the queue is nearly played, checking for an interrupt; then the blocking drain
    // has only a few milliseconds left to wait. A stream shorter than the server's start
    // threshold never starts by itself, which shows as a latency that does not fall; the drain
    // starts it.
    using namespace std::chrono_literals;
    uint64_t last = UINT64_MAX;
    int stalled = 0;
    for (;;) {
      if (Interrupted()) return false;
      uint64_t latency = LatencyUsec();
      if (latency <= 20000) break;
      stalled = latency >= last ? stalled + 1 : 0;
      if (stalled >= 20) break;
      last = latency;
      std::this_thread::sleep_for(5ms);
    }
    int error = 0;
    if (pa_simple_drain(stream_, &error) < 0) throw EngineError(ES_ERR_OUTPUT);
    writtenFrames_ = 0;
    return true;
  }

  void Discard() override {
    int error = 0;
    pa_simple_flush(stream_, &error);
    writtenFrames_ = 0;
  }

  bool Pause() override {
    Discard();
    return false;
  }

  void Resume() override {}

  int64_t QueuedFrames() override {
    int64_t queued = static_cast<int64_t>(LatencyUsec()) * format_.rate / 1000000;
    return std::min(queued, writtenFrames_);
  }

 private:
  uint64_t LatencyUsec() {
    int error = 0;
    pa_usec_t latency = pa_simple_get_latency(stream_, &error);
    return latency == static_cast<pa_usec_t>(-1) ? 0 : latency;
  }

  PcmFormat format_;
  pa_simple* stream_ = nullptr;
  size_t pieceBytes_ = 4096;
  int64_t writtenFrames_ = 0;  // since the last flush or drain
};

}  // namespace

// omDirectSound shares this path: Linux has one sound server.
std::unique_ptr<Output> OpenDeviceOutput(const OutputSettings& settings, const PcmFormat& format) {
  return std::make_unique<PulseOutput>(settings, format);
}

}  // namespace elamp
