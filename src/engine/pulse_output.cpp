#include <dlfcn.h>
#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine_error.h"
#include "output.h"

namespace elamp {
namespace {

// libpulse-simple is loaded at the first device output, not with the module: PulseAudio's client
// library brings two dozen libraries with it, which a module that decodes to files or to the
// null output (tests, benchmarks, a machine without a sound server) has no use for.
struct PulseSimpleApi {
  decltype(&pa_simple_new) newStream = nullptr;
  decltype(&pa_simple_free) freeStream = nullptr;
  decltype(&pa_simple_write) write = nullptr;
  decltype(&pa_simple_drain) drain = nullptr;
  decltype(&pa_simple_flush) flush = nullptr;
  decltype(&pa_simple_get_latency) latency = nullptr;
};

const PulseSimpleApi* LoadPulseSimple() {
  static PulseSimpleApi api;
  static bool loaded = false;
  static std::once_flag once;
  std::call_once(once, [] {
    void* library = dlopen("libpulse-simple.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return;
    auto bind = [library](auto& entry, const char* name) {
      entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(dlsym(library, name));
      return entry != nullptr;
    };
    // Stays loaded for the life of the process, like any library it pulls in.
    loaded = bind(api.newStream, "pa_simple_new") && bind(api.freeStream, "pa_simple_free") &&
             bind(api.write, "pa_simple_write") && bind(api.drain, "pa_simple_drain") &&
             bind(api.flush, "pa_simple_flush") && bind(api.latency, "pa_simple_get_latency");
  });
  return loaded ? &api : nullptr;
}

// PulseAudio through its simple API. The simple API can pause only by flushing, so Pause()
// drops the queue and the playback thread re-sends from the position last heard; a stop flushes
// too, and draining polls so that it stays interruptible.
class PulseOutput final : public Output {
 public:
  PulseOutput(const OutputSettings& settings, const PcmFormat& format)
      : pa_(LoadPulseSimple()), format_(format) {
    if (!pa_) throw EngineError(ES_ERR_OUTPUT);
    pa_sample_spec sampleFormat{};
    sampleFormat.format = PA_SAMPLE_S16LE;
    sampleFormat.rate = static_cast<uint32_t>(format.rate);
    sampleFormat.channels = static_cast<uint8_t>(format.channels);

    const uint32_t bytesPerMs = static_cast<uint32_t>(format.rate * format.FrameBytes() / 1000);
    const uint32_t asked =
        static_cast<uint32_t>(settings.bufferCount) * static_cast<uint32_t>(settings.bufferBytes);
    pieceBytes_ = std::max<size_t>(static_cast<size_t>(40 * bytesPerMs), 1024);
    pieceBytes_ -= pieceBytes_ % static_cast<size_t>(format.FrameBytes());
    // The server's queue is as long as the buffers asked for (within reason); it asks for more in
    // small steps, which bounds how long a write can wait and so how soon a stop is heard. It
    // starts playing after one piece, so that even a short track needs no blocking drain.
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = std::clamp(asked, 100 * bytesPerMs, 1000 * bytesPerMs);
    attr.prebuf = static_cast<uint32_t>(pieceBytes_);
    attr.minreq = 50 * bytesPerMs;
    attr.fragsize = static_cast<uint32_t>(-1);

    int error = 0;
    const char* sink = settings.device.empty() ? nullptr : settings.device.c_str();
    stream_ = pa_->newStream(nullptr, "Pinewink", PA_STREAM_PLAYBACK, sink, "Music", &sampleFormat,
                             nullptr, &attr, &error);
    if (!stream_) throw EngineError(ES_ERR_OUTPUT);
  }
  ~PulseOutput() override { pa_->freeStream(stream_); }
  PulseOutput(const PulseOutput&) = delete;
  PulseOutput& operator=(const PulseOutput&) = delete;

  size_t Write(const uint8_t* pcm, size_t bytes) override {
    // Each call into the server's client library wakes its thread, so the PCM is gathered into
    // pieces of some tens of milliseconds; a piece is written when the server has room for it,
    // which keeps an interrupt prompt.
    size_t taken = 0;
    while (taken < bytes && !Interrupted()) {
      size_t n = std::min(pieceBytes_ - staged_.size(), bytes - taken);
      staged_.insert(staged_.end(), pcm + taken, pcm + taken + n);
      taken += n;
      if (staged_.size() == pieceBytes_) SendStaged();
    }
    return taken;
  }

  bool Drain() override {
    SendStaged();
    // Wait until the queue is nearly played, checking for an interrupt; then the blocking drain
    // has only a few milliseconds left to wait. A stream shorter than one piece never starts by
    // itself, which shows as a latency that does not fall; the drain starts it.
    using namespace std::chrono_literals;
    uint64_t last = UINT64_MAX;
    int stalled = 0;
    for (;;) {
      if (Interrupted()) return false;
      uint64_t latency = LatencyUsec();
      if (latency <= 20000) break;
      stalled = latency >= last ? stalled + 1 : 0;
      if (stalled >= 5) break;
      last = latency;
      std::this_thread::sleep_for(10ms);
    }
    int error = 0;
    if (pa_->drain(stream_, &error) < 0) throw EngineError(ES_ERR_OUTPUT);
    writtenFrames_ = 0;
    return true;
  }

  void Discard() override {
    staged_.clear();
    int error = 0;
    pa_->flush(stream_, &error);
    writtenFrames_ = 0;
  }

  bool Pause() override {
    Discard();
    return false;
  }

  void Resume() override {}

  int64_t QueuedFrames() override {
    int64_t queued = static_cast<int64_t>(LatencyUsec()) * format_.rate / 1000000;
    return std::min(queued, writtenFrames_) +
           static_cast<int64_t>(staged_.size()) / format_.FrameBytes();
  }

 private:
  uint64_t LatencyUsec() {
    int error = 0;
    pa_usec_t latency = pa_->latency(stream_, &error);
    return latency == static_cast<pa_usec_t>(-1) ? 0 : latency;
  }

  const PulseSimpleApi* pa_;
  PcmFormat format_;
  pa_simple* stream_ = nullptr;
  size_t pieceBytes_ = 4096;
  int64_t writtenFrames_ = 0;    // sent since the last flush or drain
  std::vector<uint8_t> staged_;  // taken, not yet sent

  void SendStaged() {
    if (staged_.empty()) return;
    int error = 0;
    if (pa_->write(stream_, staged_.data(), staged_.size(), &error) < 0)
      throw EngineError(ES_ERR_OUTPUT);
    writtenFrames_ += static_cast<int64_t>(staged_.size()) / format_.FrameBytes();
    staged_.clear();
  }
};

}  // namespace

std::unique_ptr<Output> OpenDeviceOutput(const OutputSettings& settings, const PcmFormat& format) {
  return std::make_unique<PulseOutput>(settings, format);
}

// Linux has one sound server: omDirectSound plays through it as well.
std::unique_ptr<Output> OpenDirectSoundOutput(const OutputSettings& settings,
                                              const PcmFormat& format) {
  return OpenDeviceOutput(settings, format);
}

}  // namespace elamp
