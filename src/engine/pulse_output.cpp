#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine_error.h"
#include "engine/output.h"
#include "engine/pulse_api.h"
#include "engine/stall_watch.h"

namespace elamp {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// PulseAudio through its asynchronous API, on a client thread of the library's own. The playback
// thread never blocks inside the library: it looks at the stream under the library's lock and
// then sleeps until the library's thread calls back (the server asks for more, an operation
// ends, the stream or connection changes) or an interrupt comes, so that a stop is taken at once.
// It also wakes a few times a second without news, to notice a stream that stands still. One
// whose server still answers is given up (OutputStalled) for a new one; one whose server has
// stopped answering altogether (a hung daemon) is kept, since its connection still stands and the
// server will play it on once it runs. A lost connection (the server ended) fails the output,
// and the playback thread reaches the server anew. The stream can pause only by flushing, so
// Pause() drops the queue and the playback thread re-sends from the position last heard.
//
// What it costs is mostly waking up: the PCM goes to the server in pieces of a good part of the
// queue, each when the server asks for it, and the server's clock is asked for only when the
// server has been quiet for a while (a server that plays asks for more often enough to show that
// it lives); the position heard is what was written less the latency the library interpolates
// from its own occasional timing updates.
class PulseOutput final : public Output {
 public:
  // How long a server may take to accept a connection and a stream.
  static constexpr std::chrono::seconds kConnectLimit{5};
  // How long the thread sleeps at most without news from the server, and how long the server
  // may be quiet before the thread asks for its clock at a look: both well inside the stall
  // watch's limit, and the look longer than the time between two requests for a piece, so that
  // a stream that plays wakes the thread only when it asks, and is never asked for its clock.
  // A quiet server is asked at every look, and answers well within kSilentAfter.
  static constexpr std::chrono::milliseconds kLookInterval{500};
  static constexpr std::chrono::milliseconds kTimingInterval{400};
  // The most that the end waits for the sink after a drain: its latency, at most a quarter of
  // the longest queue.
  static constexpr std::chrono::microseconds kMostLeftAfterDrain{250000};
  // The end: the thread sleeps while the queue plays out, waking with kWakeWithLeft still queued,
  // and asks the server to drain once no more than kNearlyPlayed is. It compares the latency
  // every kStartedLook, to tell a queue that plays from one too short to have started.
  static constexpr std::chrono::microseconds kNearlyPlayed{20000};
  static constexpr std::chrono::microseconds kWakeWithLeft{15000};
  static constexpr std::chrono::milliseconds kStartedLook{30};
  // The server's queue: as long as the buffers asked for, within these bounds, asked for in
  // pieces of a kPiecesPerQueue-th of it. Each piece is a wake-up of the playback thread and two
  // of the library's: half the queue at a time, the server still holds half of it when it asks.
  // A pause, a seek and a stop drop the queue (flush), so its length delays none of them.
  static constexpr int kShortestQueueMs = 100;
  static constexpr int kLongestQueueMs = 1000;
  static constexpr size_t kPiecesPerQueue = 2;
  // How long without a word from the server (asked every kTimingInterval) before it is taken
  // for one that hangs; shorter than the stall watch's limit, so that a stall of a hung server
  // is known as one.
  static constexpr std::chrono::milliseconds kSilentAfter{1000};

  PulseOutput(const OutputSettings& settings, const PcmFormat& format)
      : pa_(LoadPulse().api), format_(format) {
    if (!pa_)
      throw EngineError(ES_ERR_OUTPUT,
                        "loading the sound server's library: " + LoadPulse().failure);
    mainloop_ = pa_->mainloopNew();
    if (!mainloop_) throw EngineError(ES_ERR_RESOURCES, "making the sound server's client loop");
    try {
      Connect(settings);
    } catch (...) {
      Release();
      throw;
    }
  }
  ~PulseOutput() override { Release(); }
  PulseOutput(const PulseOutput&) = delete;
  PulseOutput& operator=(const PulseOutput&) = delete;

  size_t Write(const uint8_t* pcm, size_t bytes) override {
    // The PCM is gathered into pieces as large as the server's requests, so that each request is
    // answered by one write.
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

  // On the playback thread: the end of the track is the last sample heard.
  bool Drain() override {
    if (!SendStaged(0)) return false;
    if (!SleepUntilNearlyPlayed()) return false;
    if (!DrainTheRest()) return false;
    if (!WaitForTheSinkToPlayIt()) return false;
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

  bool TakesLargePieces() const override { return true; }

  // A drained stream stays connected, empty, at the latency it asked for.
  bool KeepsForNextTrack() override {
    Locked locked(*pa_, mainloop_);
    return staged_.empty() && StreamUsable();
  }

  // The server's read position stood still while the stream was kept: that is no stall.
  void BeginNextTrack() override { stall_.Restart(); }

  int64_t QueuedFrames() override {
    int64_t queued = static_cast<int64_t>(LatencyUsec()) * format_.rate / 1000000;
    return std::min(queued, writtenFrames_) + StagedFrames();
  }

 protected:
  void WakeForInterrupt() override {
    std::lock_guard<std::mutex> lock(wakeMutex_);
    woken_.notify_all();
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

  // Called on the library's thread, under its lock: news for the playback thread.
  static void OnContextChange(pa_context*, void* self) { static_cast<PulseOutput*>(self)->News(); }
  static void OnStreamChange(pa_stream*, void* self) { static_cast<PulseOutput*>(self)->News(); }
  // A server may ask for more in steps smaller than a piece (PipeWire asks at every quantum of
  // its graph, some 40 times a second): the playback thread, which writes a whole piece at a
  // time, is woken only once there is room for what it waits to write.
  static void OnRequest(pa_stream*, size_t writable, void* self) {
    auto* output = static_cast<PulseOutput*>(self);
    output->lastRequest_ = std::chrono::system_clock::now();  // under the library's lock
    if (writable >= output->roomAwaited_.load())
      output->News();
    else
      output->HeardFromServer();
  }
  static void OnOperationDone(pa_stream*, int, void* self) {
    static_cast<PulseOutput*>(self)->News();
  }
  // The answers to the timing requests of WatchForStall only show that the server is alive;
  // the thread reads them at its next look, and is not woken for them.
  static void OnTimingAnswered(pa_stream*, int, void* self) {
    static_cast<PulseOutput*>(self)->HeardFromServer();
  }
  void News() {
    std::lock_guard<std::mutex> lock(wakeMutex_);
    news_ = true;
    lastNews_ = Clock::now();
    woken_.notify_all();
  }
  void HeardFromServer() {
    std::lock_guard<std::mutex> lock(wakeMutex_);
    lastNews_ = Clock::now();
  }

  // Whether the server has said nothing (no request, answer or change) for `span`.
  bool QuietFor(Clock::duration span) {
    std::lock_guard<std::mutex> lock(wakeMutex_);
    return Clock::now() - lastNews_ >= span;
  }
  // A quiet server is asked for its clock every kTimingInterval: one that has said nothing for
  // several of those has hung (stopped, or stuck in a driver), with the stream still its own.
  bool ServerSilent() { return QuietFor(kSilentAfter); }

  // Sleeps until there is news, an interrupt, or `atMost` has passed. News that came since the
  // last sleep ends this one at once, so none is missed between a look and the sleep.
  template <typename Duration>
  void WaitForNews(Duration atMost) {
    std::unique_lock<std::mutex> lock(wakeMutex_);
    woken_.wait_for(lock, atMost, [this] { return news_ || Interrupted(); });
    news_ = false;
  }

  // The steps of an output's life, each on the thread that makes, plays or closes it (the
  // playback thread, or one that closes a stalled device elsewhere) unless it says otherwise.

  // Made: the library's client thread, a connection, and a stream that plays, each within
  // kConnectLimit of the start.
  void Connect(const OutputSettings& settings) {
    if (pa_->mainloopStart(mainloop_) < 0)
      throw EngineError(ES_ERR_RESOURCES, "starting the sound server's client thread");
    started_ = true;
    const Clock::time_point deadline = Clock::now() + kConnectLimit;
    Locked locked(*pa_, mainloop_);
    ConnectToServer(locked, deadline);
    MakeStream();
    ConnectPlayback(locked, deadline, settings);
  }

  // With the library's lock held.
  void ConnectToServer(Locked& locked, Clock::time_point deadline) {
    context_ = pa_->contextNew(pa_->mainloopApi(mainloop_), "Pinewink");
    if (!context_) throw EngineError(ES_ERR_OUTPUT, "making a sound server connection");
    pa_->contextStateCallback(context_, &PulseOutput::OnContextChange, this);
    if (pa_->contextConnect(context_, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0)
      throw ServerError("connecting to the sound server");
    WaitFor(locked, deadline, "connecting to the sound server", [this] {
      pa_context_state_t state = pa_->contextState(context_);
      if (!PA_CONTEXT_IS_GOOD(state)) throw ServerError("connecting to the sound server");
      return state == PA_CONTEXT_READY;
    });
  }

  // With the library's lock held.
  void MakeStream() {
    pa_sample_spec sample{};
    sample.format = PA_SAMPLE_S16LE;
    sample.rate = static_cast<uint32_t>(format_.rate);
    sample.channels = static_cast<uint8_t>(format_.channels);
    stream_ = pa_->streamNew(context_, "Music", &sample, nullptr);
    if (!stream_) throw ServerError("making a stream");
    pa_->streamStateCallback(stream_, &PulseOutput::OnStreamChange, this);
    pa_->writeCallback(stream_, &PulseOutput::OnRequest, this);
  }

  // With the library's lock held: the stream's sizes asked for, and the stream playing.
  void ConnectPlayback(Locked& locked, Clock::time_point deadline, const OutputSettings& settings) {
    // The server's queue is as long as the buffers asked for (within reason). It asks for more
    // in steps of a part of that (kPiecesPerQueue), which the playback thread answers with one
    // write each; it starts playing after the first such piece, so that even a short track needs no
    // long drain.
    const size_t frameBytes = static_cast<size_t>(format_.FrameBytes());
    const size_t bytesPerMs = static_cast<size_t>(format_.rate) * frameBytes / 1000;
    const size_t asked =
        static_cast<size_t>(settings.bufferCount) * static_cast<size_t>(settings.bufferBytes);
    const size_t queue =
        std::clamp(asked, kShortestQueueMs * bytesPerMs, kLongestQueueMs * bytesPerMs);
    const size_t piece = queue / kPiecesPerQueue;
    pieceBytes_ = std::max(piece - piece % frameBytes, frameBytes);
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(queue);
    attr.prebuf = static_cast<uint32_t>(pieceBytes_);
    attr.minreq = static_cast<uint32_t>(pieceBytes_);
    attr.fragsize = static_cast<uint32_t>(-1);
    const char* sink = settings.device.empty() ? nullptr : settings.device.c_str();
    auto flags = static_cast<pa_stream_flags_t>(
        PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE);
    const std::string playing = sink ? std::string("playing on sink \"") + sink + "\"" : "playing";
    if (pa_->connectPlayback(stream_, sink, &attr, flags, nullptr, nullptr) < 0)
      throw ServerError(playing);
    WaitFor(locked, deadline, playing, [&] {
      pa_stream_state_t state = pa_->streamState(stream_);
      if (!PA_STREAM_IS_GOOD(state)) throw ServerError(playing);
      return state == PA_STREAM_READY;
    });
    // The server may have chosen other sizes; a piece is never more than it asks for at once.
    if (const pa_buffer_attr* given = pa_->bufferAttr(stream_)) {
      if (given->minreq != static_cast<uint32_t>(-1) && given->minreq >= frameBytes &&
          given->minreq < pieceBytes_)
        pieceBytes_ = given->minreq - given->minreq % frameBytes;
    }
  }

  // Sleeps until the queue is nearly played, so that the drain asked next waits on little; false
  // when interrupted. A stream shorter than the start threshold never starts by itself, which
  // shows as a latency that does not fall; the drain starts it.
  bool SleepUntilNearlyPlayed() {
    uint64_t last = 0;
    Clock::time_point lastLook{};
    for (;;) {
      if (Interrupted()) return false;
      WatchForStall(0);
      uint64_t latency = LatencyUsec();
      if (latency <= static_cast<uint64_t>(kNearlyPlayed.count())) return true;
      Clock::time_point now = Clock::now();
      auto since = std::chrono::duration_cast<std::chrono::microseconds>(now - lastLook);
      if (last == 0 || since >= kStartedLook) {
        // Playing, the latency falls with the clock; one that fell by less than half of that
        // has not started.
        if (last != 0 && latency + static_cast<uint64_t>(since.count()) / 2 > last) return true;
        last = latency;
        lastLook = now;
      }
      WaitForNews(std::min<std::chrono::microseconds>(
          std::chrono::microseconds(latency) - kWakeWithLeft, kLookInterval));
    }
  }

  // Asks the server to play out what it holds and waits until it has taken the last of it into
  // the sink, with the library's lock held for each look. False when interrupted.
  bool DrainTheRest() {
    Locked locked(*pa_, mainloop_);
    pa_operation* draining = pa_->drain(stream_, &PulseOutput::OnOperationDone, this);
    if (!draining) throw ServerError("draining the stream");
    return AwaitOperation(locked, draining, "draining the stream");
  }

  // The sink plays what the drain gave it over what is left of its latency: the end is the last
  // sample heard, so that is waited for as well (a desktop server's null sink acknowledged the
  // drain 14 ms before). False when interrupted.
  bool WaitForTheSinkToPlayIt() {
    const uint64_t left = std::min<uint64_t>(LatencyUsec(), kMostLeftAfterDrain.count());
    const Clock::time_point heard = Clock::now() + std::chrono::microseconds(left);
    for (Clock::time_point now = Clock::now(); now < heard; now = Clock::now()) {
      if (Interrupted()) return false;
      WaitForNews(heard - now);
    }
    return true;
  }

  // Waits, with the library's lock held for each look, until the server has carried out
  // `operation`, and lets go of it on every way out: cancelled when it has not ended. False when
  // interrupted first; raises as WatchForStall does, and when the operation failed.
  bool AwaitOperation(Locked& locked, pa_operation* operation, const char* doing) {
    auto letGo = [&] {
      locked.Take();
      if (pa_->operationState(operation) == PA_OPERATION_RUNNING) pa_->operationCancel(operation);
      pa_->operationUnref(operation);
    };
    for (;;) {
      const pa_operation_state_t state = pa_->operationState(operation);
      if (state != PA_OPERATION_RUNNING) {
        letGo();
        if (state == PA_OPERATION_CANCELLED || !StreamUsable()) throw ServerError(doing);
        return true;
      }
      if (Interrupted()) {
        letGo();
        return false;
      }
      locked.Release();
      try {
        WatchForStall(0);
      } catch (...) {
        letGo();
        throw;
      }
      WaitForNews(kLookInterval);
      locked.Take();
    }
  }

  // Sleeps until `ready` says so; a server that has not answered by the deadline is taken for
  // one that will not.
  template <typename Ready>
  void WaitFor(Locked& locked, Clock::time_point deadline, const std::string& doing,
               Ready&& ready) {
    while (!ready()) {
      Clock::time_point now = Clock::now();
      if (now >= deadline)
        throw EngineError(ES_ERR_OUTPUT, doing + ": the sound server did not answer in " +
                                             std::to_string(kConnectLimit.count()) + " s");
      locked.Release();
      WaitForNews(std::min<Clock::duration>(deadline - now, kLookInterval));
      locked.Take();
    }
  }

  bool StreamUsable() const {
    return PA_CONTEXT_IS_GOOD(pa_->contextState(context_)) &&
           pa_->streamState(stream_) == PA_STREAM_READY;
  }

  // An output failure with the server's own reason for the connection's last error ("Connection
  // refused", "Connection terminated", "No such entity" for a sink that is not there). Under the
  // library's lock.
  EngineError ServerError(const std::string& doing) const {
    const int error = context_ ? pa_->contextErrno(context_) : PA_ERR_UNKNOWN;
    const char* words = error != PA_OK ? pa_->errorText(error) : nullptr;
    return EngineError(ES_ERR_OUTPUT, words ? doing + ": " + words : doing);
  }

  // Writes the staged PCM once the server asks for as much. False when interrupted first.
  bool SendStaged(size_t takenByThisWrite) {
    while (!staged_.empty()) {
      {
        Locked locked(*pa_, mainloop_);
        if (!StreamUsable()) throw ServerError("playing");
        size_t room = pa_->writableSize(stream_);
        const size_t wanted = std::min(staged_.size(), pieceBytes_);
        // Set under the library's lock, which its callbacks run under: no request is missed.
        roomAwaited_.store(wanted);
        if (room != static_cast<size_t>(-1) && room >= wanted) {
          size_t n = std::min(room, staged_.size());
          n -= n % static_cast<size_t>(format_.FrameBytes());
          if (n > 0) {
            if (pa_->write(stream_, staged_.data(), n, nullptr, 0, PA_SEEK_RELATIVE) < 0)
              throw ServerError("writing to the stream");
            writtenFrames_ += static_cast<int64_t>(n) / format_.FrameBytes();
            staged_.erase(staged_.begin(), staged_.begin() + static_cast<std::ptrdiff_t>(n));
            stall_.Moved();
            continue;
          }
        }
      }
      if (Interrupted()) return false;
      WatchForStall(takenByThisWrite);
      WaitForNews(kLookInterval);
    }
    return true;
  }

  // The server's read position, asked for anew now and then while the thread waits: one that
  // stands still for a while although data waits has stalled.
  void WatchForStall(size_t takenByThisWrite) {
    int64_t readIndex = 0, notRead = 0;
    {
      Locked locked(*pa_, mainloop_);
      if (!StreamUsable()) throw ServerError("playing");
      if (const pa_timing_info* timing = pa_->timingInfo(stream_)) {
        readIndex = timing->read_index;
        notRead = std::max<int64_t>(0, timing->write_index - timing->read_index) -
                  PlayedSinceTiming(*timing);
      }
      // A server that plays asks for more at least once a piece, which says as much as an
      // answer would: its clock is asked for only once it has been quiet for a while.
      const Clock::time_point now = Clock::now();
      if (now - lastTimingRequest_ >= kTimingInterval && QuietFor(kTimingInterval)) {
        lastTimingRequest_ = now;
        if (pa_operation* asking =
                pa_->updateTimingInfo(stream_, &PulseOutput::OnTimingAnswered, this))
          pa_->operationUnref(asking);
      }
    }
    if (stall_.Stalled(readIndex)) {
      // A server that hangs holds the stream's queue: a new stream would wait on the same
      // server, and once it ran again it would play the old queue out beside the new stream (a
      // null sink renders what it missed at once), so that part would be heard twice. The
      // stream waits for the server instead and plays on with it; one that has gone for good
      // ends the connection, which the playback thread answers with a new one.
      if (ServerSilent()) return;
      int64_t notPlayed =
          std::min(std::max<int64_t>(notRead, 0) / format_.FrameBytes(), writtenFrames_) +
          StagedFrames() - static_cast<int64_t>(takenByThisWrite) / format_.FrameBytes();
      throw OutputStalled(notPlayed);
    }
  }

  // The server's clock is asked for only now and then, so its last answer may be some hundreds
  // of milliseconds old when a stall is noticed. A request for more that came after it shows
  // that the server was still playing then: what it played in between is not sent again.
  int64_t PlayedSinceTiming(const pa_timing_info& timing) const {
    if (!timing.playing) return 0;
    auto answered =
        std::chrono::system_clock::time_point(std::chrono::seconds(timing.timestamp.tv_sec) +
                                              std::chrono::microseconds(timing.timestamp.tv_usec));
    auto since = std::chrono::duration_cast<std::chrono::microseconds>(lastRequest_ - answered);
    if (since <= std::chrono::microseconds::zero() || since > StallWatch::kLimit) return 0;
    return since.count() * format_.rate / 1000000 * format_.FrameBytes();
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

  // Closed (or a failed start undone), on the thread that lets go of the output. Nothing here
  // waits on the server: a stream and a connection are let go of at once.
  void Release() {
    if (started_) pa_->lock(mainloop_);
    if (stream_) {
      pa_->streamStateCallback(stream_, nullptr, nullptr);
      pa_->writeCallback(stream_, nullptr, nullptr);
      pa_->streamDisconnect(stream_);
      pa_->streamUnref(stream_);
      stream_ = nullptr;
    }
    if (context_) {
      pa_->contextStateCallback(context_, nullptr, nullptr);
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
  // The room that the playback thread waits for: a request for less does not wake it.
  std::atomic<size_t> roomAwaited_{0};
  int64_t writtenFrames_ = 0;    // sent since the last flush or drain
  std::vector<uint8_t> staged_;  // taken, not yet sent
  StallWatch stall_;
  Clock::time_point lastTimingRequest_ = Clock::now();
  // When the server last asked for more; the wall clock, as the library's timing answers use it.
  std::chrono::system_clock::time_point lastRequest_{};
  std::mutex wakeMutex_;
  std::condition_variable woken_;
  bool news_ = false;                          // under wakeMutex_
  Clock::time_point lastNews_ = Clock::now();  // under wakeMutex_: the server's last word
};

}  // namespace

std::unique_ptr<Output> OpenPulseOutput(const OutputSettings& settings, const PcmFormat& format) {
  return std::make_unique<PulseOutput>(settings, format);
}

}  // namespace elamp
