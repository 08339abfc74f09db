#include <dlfcn.h>
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine_error.h"
#include "output.h"
#include "stall_watch.h"

namespace elamp {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// libpulse is loaded at the first device output, not with the module: PulseAudio's client
// library brings two dozen libraries with it, which a module that decodes to files or to the
// null output (tests, benchmarks, a machine without a sound server) has no use for.
struct PulseApi {
  decltype(&pa_threaded_mainloop_new) mainloopNew = nullptr;
  decltype(&pa_threaded_mainloop_free) mainloopFree = nullptr;
  decltype(&pa_threaded_mainloop_start) mainloopStart = nullptr;
  decltype(&pa_threaded_mainloop_stop) mainloopStop = nullptr;
  decltype(&pa_threaded_mainloop_lock) lock = nullptr;
  decltype(&pa_threaded_mainloop_unlock) unlock = nullptr;
  decltype(&pa_threaded_mainloop_get_api) mainloopApi = nullptr;
  decltype(&pa_context_new) contextNew = nullptr;
  decltype(&pa_context_connect) contextConnect = nullptr;
  decltype(&pa_context_get_state) contextState = nullptr;
  decltype(&pa_context_disconnect) contextDisconnect = nullptr;
  decltype(&pa_context_unref) contextUnref = nullptr;
  decltype(&pa_stream_new) streamNew = nullptr;
  decltype(&pa_stream_connect_playback) connectPlayback = nullptr;
  decltype(&pa_stream_get_state) streamState = nullptr;
  decltype(&pa_stream_writable_size) writableSize = nullptr;
  decltype(&pa_stream_write) write = nullptr;
  decltype(&pa_stream_drain) drain = nullptr;
  decltype(&pa_stream_flush) flush = nullptr;
  decltype(&pa_stream_get_latency) latency = nullptr;
  decltype(&pa_stream_get_timing_info) timingInfo = nullptr;
  decltype(&pa_stream_update_timing_info) updateTimingInfo = nullptr;
  decltype(&pa_stream_disconnect) streamDisconnect = nullptr;
  decltype(&pa_stream_unref) streamUnref = nullptr;
  decltype(&pa_operation_get_state) operationState = nullptr;
  decltype(&pa_operation_cancel) operationCancel = nullptr;
  decltype(&pa_operation_unref) operationUnref = nullptr;
};

const PulseApi* LoadPulse() {
  static PulseApi api;
  static bool loaded = false;
  static std::once_flag once;
  std::call_once(once, [] {
    void* library = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return;
    auto bind = [library](auto& entry, const char* name) {
      entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(dlsym(library, name));
      return entry != nullptr;
    };
    // Stays loaded for the life of the process, like any library it pulls in.
    loaded = bind(api.mainloopNew, "pa_threaded_mainloop_new") &&
             bind(api.mainloopFree, "pa_threaded_mainloop_free") &&
             bind(api.mainloopStart, "pa_threaded_mainloop_start") &&
             bind(api.mainloopStop, "pa_threaded_mainloop_stop") &&
             bind(api.lock, "pa_threaded_mainloop_lock") &&
             bind(api.unlock, "pa_threaded_mainloop_unlock") &&
             bind(api.mainloopApi, "pa_threaded_mainloop_get_api") &&
             bind(api.contextNew, "pa_context_new") &&
             bind(api.contextConnect, "pa_context_connect") &&
             bind(api.contextState, "pa_context_get_state") &&
             bind(api.contextDisconnect, "pa_context_disconnect") &&
             bind(api.contextUnref, "pa_context_unref") && bind(api.streamNew, "pa_stream_new") &&
             bind(api.connectPlayback, "pa_stream_connect_playback") &&
             bind(api.streamState, "pa_stream_get_state") &&
             bind(api.writableSize, "pa_stream_writable_size") &&
             bind(api.write, "pa_stream_write") && bind(api.drain, "pa_stream_drain") &&
             bind(api.flush, "pa_stream_flush") && bind(api.latency, "pa_stream_get_latency") &&
             bind(api.timingInfo, "pa_stream_get_timing_info") &&
             bind(api.updateTimingInfo, "pa_stream_update_timing_info") &&
             bind(api.streamDisconnect, "pa_stream_disconnect") &&
             bind(api.streamUnref, "pa_stream_unref") &&
             bind(api.operationState, "pa_operation_get_state") &&
             bind(api.operationCancel, "pa_operation_cancel") &&
             bind(api.operationUnref, "pa_operation_unref");
  });
  return loaded ? &api : nullptr;
}

// PulseAudio through its asynchronous API, on a client thread of the library's own. The playback
// thread never blocks inside the library: it looks at the stream, under the library's lock, and
// waits between looks, so that an interrupt is taken at once and a server that stops answering
// (a hung daemon) is noticed. The stream can pause only by flushing, so Pause() drops the queue
// and the playback thread re-sends from the position last heard.
class PulseOutput final : public Output {
 public:
  // How long a server may take to accept a connection and a stream.
  static constexpr std::chrono::seconds kConnectLimit{5};

  PulseOutput(const OutputSettings& settings, const PcmFormat& format)
      : pa_(LoadPulse()), format_(format) {
    if (!pa_) throw EngineError(ES_ERR_OUTPUT);
    const size_t bytesPerMs = static_cast<size_t>(format.rate * format.FrameBytes() / 1000);
    const size_t asked =
        static_cast<size_t>(settings.bufferCount) * static_cast<size_t>(settings.bufferBytes);
    pieceBytes_ = std::max<size_t>(40 * bytesPerMs, 1024);
    pieceBytes_ -= pieceBytes_ % static_cast<size_t>(format.FrameBytes());
    mainloop_ = pa_->mainloopNew();
    if (!mainloop_) throw EngineError(ES_ERR_RESOURCES);
    try {
      Connect(settings, bytesPerMs, asked);
    } catch (...) {
      Release();
      throw;
    }
  }
  ~PulseOutput() override { Release(); }
  PulseOutput(const PulseOutput&) = delete;
  PulseOutput& operator=(const PulseOutput&) = delete;

  size_t Write(const uint8_t* pcm, size_t bytes) override {
    // Each call into the client library wakes its thread, so the PCM is gathered into pieces of
    // some tens of milliseconds; a piece is written when the server has room for it.
    size_t taken = 0;
    while (taken < bytes && !Interrupted()) {
      size_t n = std::min(pieceBytes_ - staged_.size(), bytes - taken);
      staged_.insert(staged_.end(), pcm + taken, pcm + taken + n);
      taken += n;
      if (staged_.size() == pieceBytes_ && !SendStaged(taken)) {
        // Interrupted while waiting for room: the piece stays staged for the next write.
        break;
      }
    }
    return taken;
  }

  bool Drain() override {
    if (!SendStaged(0)) return false;
    // Wait until the queue is nearly played, then ask the server to drain the rest. A stream
    // shorter than one piece never starts by itself, which shows as a latency that does not
    // fall; the drain starts it.
    uint64_t last = UINT64_MAX;
    int steady = 0;
    for (;;) {
      if (Interrupted()) return false;
      WatchForStall(0);
      uint64_t latency = LatencyUsec();
      if (latency <= 20000) break;
      steady = latency >= last ? steady + 1 : 0;
      if (steady >= 5) break;
      last = latency;
      std::this_thread::sleep_for(10ms);
    }
    Locked locked(*pa_, mainloop_);
    pa_operation* draining = pa_->drain(stream_, nullptr, nullptr);
    if (!draining) throw EngineError(ES_ERR_OUTPUT);
    for (;;) {
      pa_operation_state_t state = pa_->operationState(draining);
      if (state != PA_OPERATION_RUNNING) {
        pa_->operationUnref(draining);
        if (state == PA_OPERATION_CANCELLED || !StreamUsable()) throw EngineError(ES_ERR_OUTPUT);
        break;
      }
      if (Interrupted()) {
        pa_->operationCancel(draining);
        pa_->operationUnref(draining);
        return false;
      }
      locked.Release();
      try {
        WatchForStall(0);
      } catch (...) {
        locked.Take();
        pa_->operationUnref(draining);
        throw;
      }
      std::this_thread::sleep_for(5ms);
      locked.Take();
    }
    writtenFrames_ = 0;
    return true;
  }

  void Discard() override {
    staged_.clear();
    {
      Locked locked(*pa_, mainloop_);
      if (pa_operation* flushing = pa_->flush(stream_, nullptr, nullptr))
        pa_->operationUnref(flushing);  // not waited for: what is queued is dropped either way
    }
    writtenFrames_ = 0;
    stall_.Restart();
  }

  bool Pause() override {
    Discard();
    return false;
  }

  void Resume() override { stall_.Restart(); }

  int64_t QueuedFrames() override {
    int64_t queued = static_cast<int64_t>(LatencyUsec()) * format_.rate / 1000000;
    return std::min(queued, writtenFrames_) + StagedFrames();
  }

 private:
  // The client library's lock, held for a scope.
  class Locked {
   public:
    Locked(const PulseApi& pa, pa_threaded_mainloop* mainloop) : pa_(pa), mainloop_(mainloop) {
      Take();
    }
    ~Locked() { Release(); }
    void Take() {
      if (!held_) pa_.lock(mainloop_);
      held_ = true;
    }
    void Release() {
      if (held_) pa_.unlock(mainloop_);
      held_ = false;
    }

   private:
    const PulseApi& pa_;
    pa_threaded_mainloop* mainloop_;
    bool held_ = false;
  };

  void Connect(const OutputSettings& settings, size_t bytesPerMs, size_t asked) {
    if (pa_->mainloopStart(mainloop_) < 0) throw EngineError(ES_ERR_RESOURCES);
    started_ = true;
    const Clock::time_point deadline = Clock::now() + kConnectLimit;
    Locked locked(*pa_, mainloop_);
    context_ = pa_->contextNew(pa_->mainloopApi(mainloop_), "Pinewink");
    if (!context_ || pa_->contextConnect(context_, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0)
      throw EngineError(ES_ERR_OUTPUT);
    WaitFor(locked, deadline, [this] {
      pa_context_state_t state = pa_->contextState(context_);
      if (!PA_CONTEXT_IS_GOOD(state)) throw EngineError(ES_ERR_OUTPUT);
      return state == PA_CONTEXT_READY;
    });

    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_S16LE;
    spec.rate = static_cast<uint32_t>(format_.rate);
    spec.channels = static_cast<uint8_t>(format_.channels);
    stream_ = pa_->streamNew(context_, "Music", &spec, nullptr);
    if (!stream_) throw EngineError(ES_ERR_OUTPUT);
    // The server's queue is as long as the buffers asked for (within reason); it asks for more in
    // small steps, which bounds how long a write can wait and so how soon a stop is heard. It
    // starts playing after one piece, so that even a short track needs no long drain.
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(std::clamp(asked, 100 * bytesPerMs, 1000 * bytesPerMs));
    attr.prebuf = static_cast<uint32_t>(pieceBytes_);
    attr.minreq = static_cast<uint32_t>(50 * bytesPerMs);
    attr.fragsize = static_cast<uint32_t>(-1);
    const char* sink = settings.device.empty() ? nullptr : settings.device.c_str();
    auto flags = static_cast<pa_stream_flags_t>(
        PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE);
    if (pa_->connectPlayback(stream_, sink, &attr, flags, nullptr, nullptr) < 0)
      throw EngineError(ES_ERR_OUTPUT);
    WaitFor(locked, deadline, [this] {
      pa_stream_state_t state = pa_->streamState(stream_);
      if (!PA_STREAM_IS_GOOD(state)) throw EngineError(ES_ERR_OUTPUT);
      return state == PA_STREAM_READY;
    });
  }

  // Looks at the state every few milliseconds until `ready` says so; a server that has not
  // answered by the deadline is taken for one that will not.
  template <typename Ready>
  void WaitFor(Locked& locked, Clock::time_point deadline, Ready&& ready) {
    while (!ready()) {
      if (Clock::now() >= deadline) throw EngineError(ES_ERR_OUTPUT);
      locked.Release();
      std::this_thread::sleep_for(5ms);
      locked.Take();
    }
  }

  bool StreamUsable() const {
    return PA_CONTEXT_IS_GOOD(pa_->contextState(context_)) &&
           pa_->streamState(stream_) == PA_STREAM_READY;
  }

  // Writes the staged piece once the server has room for it. False when interrupted first.
  bool SendStaged(size_t takenByThisWrite) {
    while (!staged_.empty()) {
      {
        Locked locked(*pa_, mainloop_);
        if (!StreamUsable()) throw EngineError(ES_ERR_OUTPUT);
        size_t room = pa_->writableSize(stream_);
        if (room != static_cast<size_t>(-1) && room > 0) {
          size_t n = std::min(room, staged_.size());
          n -= n % static_cast<size_t>(format_.FrameBytes());
          if (n > 0) {
            if (pa_->write(stream_, staged_.data(), n, nullptr, 0, PA_SEEK_RELATIVE) < 0)
              throw EngineError(ES_ERR_OUTPUT);
            writtenFrames_ += static_cast<int64_t>(n) / format_.FrameBytes();
            staged_.erase(staged_.begin(), staged_.begin() + static_cast<std::ptrdiff_t>(n));
            stall_.Moved();
            continue;
          }
        }
      }
      if (Interrupted()) return false;
      WatchForStall(takenByThisWrite);
      std::this_thread::sleep_for(5ms);
    }
    return true;
  }

  // The server's read position, asked for anew every tenth of a second while the thread waits:
  // one that stands still for a while although data waits has stalled.
  void WatchForStall(size_t takenByThisWrite) {
    int64_t readIndex = 0, notRead = 0;
    {
      Locked locked(*pa_, mainloop_);
      if (!StreamUsable()) throw EngineError(ES_ERR_OUTPUT);
      if (const pa_timing_info* timing = pa_->timingInfo(stream_)) {
        readIndex = timing->read_index;
        notRead = std::max<int64_t>(0, timing->write_index - timing->read_index);
      }
      if (Clock::now() - lastTimingRequest_ >= 100ms) {
        lastTimingRequest_ = Clock::now();
        if (pa_operation* asking = pa_->updateTimingInfo(stream_, nullptr, nullptr))
          pa_->operationUnref(asking);
      }
    }
    if (stall_.Stalled(readIndex)) {
      int64_t notPlayed = std::min(notRead / format_.FrameBytes(), writtenFrames_) +
                          StagedFrames() -
                          static_cast<int64_t>(takenByThisWrite) / format_.FrameBytes();
      throw OutputStalled(notPlayed);
    }
  }

  int64_t StagedFrames() const {
    return static_cast<int64_t>(staged_.size()) / format_.FrameBytes();
  }

  uint64_t LatencyUsec() {
    Locked locked(*pa_, mainloop_);
    pa_usec_t latency = 0;
    int negative = 0;
    if (pa_->latency(stream_, &latency, &negative) < 0 || negative) return 0;
    return latency;
  }

  // Nothing here waits on the server: a stream and a connection are let go of at once.
  void Release() {
    if (started_) pa_->lock(mainloop_);
    if (stream_) {
      pa_->streamDisconnect(stream_);
      pa_->streamUnref(stream_);
      stream_ = nullptr;
    }
    if (context_) {
      pa_->contextDisconnect(context_);
      pa_->contextUnref(context_);
      context_ = nullptr;
    }
    if (started_) {
      pa_->unlock(mainloop_);
      pa_->mainloopStop(mainloop_);
      started_ = false;
    }
    if (mainloop_) pa_->mainloopFree(mainloop_);
    mainloop_ = nullptr;
  }

  const PulseApi* pa_;
  PcmFormat format_;
  pa_threaded_mainloop* mainloop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  bool started_ = false;
  size_t pieceBytes_ = 4096;
  int64_t writtenFrames_ = 0;    // sent since the last flush or drain
  std::vector<uint8_t> staged_;  // taken, not yet sent
  StallWatch stall_;
  Clock::time_point lastTimingRequest_ = Clock::now();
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
