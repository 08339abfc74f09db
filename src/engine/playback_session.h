// One output device and the thread that plays into it, from ESInitStream until the track has
// drained or a stop. The thread alone calls into the device: it opens it, writes, drains and
// closes it. The entry layer talks to it only through the requests below, waits for it no
// longer than it allows itself, and reads its position and outcome.
//
// An audio system can hang (a frozen sound server, a device that vanished mid-write) and keep
// the thread inside one of its calls for any length of time. A session that does not answer in
// time is let go: it is cut off from the decoder, finishes on its own once the device lets it
// (closing the device there), and frees itself; the handle is free for a new session at once.
//
// A track that has played to its end on a device worth keeping (Output::KeepsForNextTrack)
// leaves the device open for a while: the handle's next track, which a caller starts when it sees
// the end (a repeat, the next entry of a list), takes it over and is heard at once. Unclaimed, it
// is closed by the thread after kKeepAfterEnd.
//
// A device that fails mid-track (its server restarted or gone, a stall that a new device does
// not mend) does not end the track: the thread keeps the place heard and tries to reach a device
// again (DeviceRetry), then goes on from there. Meanwhile the session is not finished, its
// position stands at that place, and a stop, pause or seek is taken as at any other time (a stop
// at once; a pause or seek once a device plays again). Only a device that stays away for
// DeviceRetry::kKeepTryingFor ends the track as an output failure.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/device_retry.h"
#include "engine/engine_error.h"
#include "engine/heard_position.h"
#include "engine/mp3_decoder.h"
#include "engine/output.h"

namespace elamp {

enum class PlaybackOutcome {
  Running,
  Ended,        // played to the end (or the end limit) and drained
  Stopped,      // a stop request ended it
  OutputFailed  // the device could not be opened, or failed mid-stream
};

struct PlaybackPlan {
  int64_t startFrame = 0;
  int64_t endFrame = -1;  // -1: to the end of the stream
  int32_t priority = 0;
};

// The open file's decoder, shared by the handle and every session that plays it. A session
// touches it only under `lock` and never after it has been cut off, so one that was let go
// neither decodes alongside the next session nor outlives the file's memory.
struct SharedDecoder {
  explicit SharedDecoder(std::unique_ptr<Mp3Decoder> opened) : decoder(std::move(opened)) {}
  std::mutex lock;
  const std::unique_ptr<Mp3Decoder> decoder;
};

using Deadline = std::chrono::steady_clock::time_point;

class PlaybackSession : public std::enable_shared_from_this<PlaybackSession> {
 public:
  enum class OpenState { Opening, Open, Failed };

  // How long a device is kept after the end of a track: longer than a caller that polls for the
  // end once a second takes to start the next one, with room for a busy machine.
  static constexpr std::chrono::milliseconds kKeepAfterEnd{2500};

  // Starts the thread, which opens the output at once, or plays on `kept` (a device that an
  // ended session handed over, TakeKeptDevice); raises std::system_error when no thread can be
  // had. volume (0..ES_VOLUME_FULL) is read as the PCM is produced, so a change is heard soon.
  static std::shared_ptr<PlaybackSession> Start(const OutputSettings& settings,
                                                std::shared_ptr<SharedDecoder> decoder,
                                                const std::atomic<int32_t>& volume,
                                                std::unique_ptr<Output> kept = nullptr);
  ~PlaybackSession();
  PlaybackSession(const PlaybackSession&) = delete;
  PlaybackSession& operator=(const PlaybackSession&) = delete;

  // Waits until the output is open or has failed, or the deadline has passed (Opening).
  OpenState WaitUntilOpened(Deadline deadline);
  // Why the open failed, once WaitUntilOpened has said Failed.
  const Failure& OpenFailure() const { return failure_; }

  // Starts playing once the output is open.
  void Play(const PlaybackPlan& plan);
  void Pause();
  void Resume();
  void SeekTo(int64_t frame);
  // Asks for silence at once and the device's release (a kept one too), and waits until the
  // deadline for the thread to end. A thread that does not end in time is let go (see above);
  // the session must not be used after that but may simply be dropped.
  void Stop(Deadline deadline);

  // The track's outcome is known; the thread may still be keeping its device.
  bool Finished() const { return finished_.load(std::memory_order_acquire); }
  // Valid once Finished().
  PlaybackOutcome Outcome() const { return outcome_; }
  // Once Finished(): whether the thread still holds the device open for the next track.
  bool KeepsDevice();
  // Whether a device of these settings and this format could be taken over from this session.
  bool Fits(const OutputSettings& settings, const PcmFormat& format) const;
  // Once Finished(): the device kept after the end, for the next session, or nullptr when none is
  // kept (the track did not end on a device worth keeping, or it has been closed). Ends the
  // thread as Stop does.
  std::unique_ptr<Output> TakeKeptDevice(Deadline deadline);
  // Valid once Finished(): ES_ERR_INTERNAL when decoding failed mid-stream, ES_ERR_OUTPUT (or
  // the output's own code) when the device did, else none; with the reason where one was given.
  const Failure& TrackFailure() const { return failure_; }
  int64_t PositionFrames() const { return position_.Frames(); }
  bool Played() const { return played_.load(); }

 private:
  struct Requests {
    bool play = false;
    bool stop = false;
    bool pause = false;
    std::optional<int64_t> seek;
    bool handOver = false;  // the kept device is wanted by the next session
  };
  struct CutOff {};            // thrown on the thread when the session was let go while it decoded
  struct StoppedWhileAway {};  // thrown on the thread when a stop came while no device played

  PlaybackSession(const OutputSettings& settings, std::shared_ptr<SharedDecoder> decoder,
                  const std::atomic<int32_t>& volume, std::unique_ptr<Output> kept);
  void LetGo();

  // On the thread.
  void Run();
  bool OpenDevice();
  bool WaitForPlay();
  void KeepDeviceForNextTrack();
  void PlayTrack();
  bool PlayStep();
  void GoOnWithNewDevice(int64_t heard, Failure cause);
  void WaitBeforeTry(DeviceRetry::Clock::duration pause);
  static void CloseElsewhere(std::unique_ptr<Output> device);
  Requests TakeRequests();
  void WaitWhilePaused();
  void Restart(int64_t frame);
  bool DecodeNextChunk();
  void ApplyVolume(int32_t volume);
  void PublishPosition();
  void CloseDevice();
  void Finish(PlaybackOutcome outcome, Failure failure = {});
  template <typename Use>
  auto WithDecoder(Use&& use);

  const OutputSettings settings_;
  // Let go of by the thread while it keeps the device, so that the file is not held open for a
  // track that has ended; changed by the thread alone, under mutex_.
  std::shared_ptr<SharedDecoder> shared_;
  const PcmFormat format_;
  const int64_t lengthFrames_;
  const std::atomic<int32_t>& volume_;
  PlaybackPlan plan_;

  // Guards requests_, plan_, openState_ and output_ (which the thread alone sets).
  std::mutex mutex_;
  std::condition_variable wake_;     // requests for the thread
  std::condition_variable changed_;  // the thread's news: opened, finished
  Requests requests_;
  OpenState openState_ = OpenState::Opening;
  std::unique_ptr<Output> output_;
  std::unique_ptr<Output> handedOver_;  // the kept device, once the next session asked for it
  bool cutOff_ = false;                 // under shared_->lock

  HeardPosition position_;
  std::atomic<bool> played_{false};
  std::atomic<bool> finished_{false};
  bool keeping_ = false;  // under mutex_: the device is kept for the next track
  bool done_ = false;     // under mutex_: the thread has closed or handed over its device
  // Both written by the thread before it makes itself Finished() (or, for a failed open, under
  // mutex_ with openState_), and read by the handle only after that.
  Failure failure_;
  PlaybackOutcome outcome_ = PlaybackOutcome::Running;
  std::thread thread_;

  // Thread-side state.
  std::vector<uint8_t> chunk_;  // the current frame's PCM, the session's own copy
  size_t chunkSent_ = 0;
  size_t unpublishedBytes_ = 0;  // written since the position was last published
  int64_t decodedTo_ = 0;        // frame after the last decoded one
  int64_t writtenTo_ = 0;        // frame after the last one handed to the output
  bool atEnd_ = false;
  Failure decodeFailure_;  // decoding ended early: the track ends on what was decoded
  DeviceRetry retry_;      // since a device last failed
};

}  // namespace elamp
