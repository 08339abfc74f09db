// One run of the playback thread: from ESPlay until the track has drained, or until a stop.
// The thread owns the decoder and the output while it runs; the entry layer talks to it only
// through the requests below and reads its position and outcome.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "mp3_decoder.h"
#include "output.h"

namespace elamp {

enum class PlaybackOutcome {
  Running,
  Ended,        // played to the end (or the end limit) and drained
  Stopped,      // a stop request ended it
  OutputFailed  // the device failed mid-stream
};

struct PlaybackPlan {
  int64_t startFrame = 0;
  int64_t endFrame = -1;  // -1: to the end of the stream
  int32_t priority = 0;
};

class PlaybackSession {
 public:
  // volume (0..65535) is read as the PCM is produced, so a change is heard soon.
  PlaybackSession(Mp3Decoder& decoder, Output& output, const PlaybackPlan& plan,
                  const std::atomic<int32_t>& volume);
  ~PlaybackSession();  // stops and joins
  PlaybackSession(const PlaybackSession&) = delete;
  PlaybackSession& operator=(const PlaybackSession&) = delete;

  // Starts the thread; raises std::system_error when it cannot be created.
  void Start();
  // Silences the output at once and waits for the thread to end.
  void Stop();
  void Pause();
  void Resume();
  void SeekTo(int64_t frame);

  bool Finished() const { return finished_.load(std::memory_order_acquire); }
  // Valid once Finished(); joins the ended thread.
  PlaybackOutcome Outcome();
  // ES_ERR_INTERNAL when decoding failed mid-stream, ES_ERR_OUTPUT when the device did, else 0.
  int32_t ErrorCode() const { return errorCode_.load(); }
  int64_t PositionFrames() const { return position_.load(); }

 private:
  struct Requests {
    bool stop = false;
    bool pause = false;
    std::optional<int64_t> seek;
  };

  void Run();
  void Play();
  Requests TakeRequests();
  void WaitWhilePaused();
  void Restart(int64_t frame);
  bool DecodeNextChunk();
  void ApplyVolume(int32_t volume, size_t bytes);
  void PublishPosition();
  void Finish(PlaybackOutcome outcome, int32_t errorCode);

  Mp3Decoder& decoder_;
  Output& output_;
  const PlaybackPlan plan_;
  const std::atomic<int32_t>& volume_;

  std::mutex mutex_;  // guards requests_
  std::condition_variable wake_;
  Requests requests_;

  std::atomic<int64_t> position_{0};
  std::atomic<bool> seekPending_{false};  // the position already shows the seek's target
  std::atomic<bool> finished_{false};
  std::atomic<int32_t> errorCode_{0};
  PlaybackOutcome outcome_ = PlaybackOutcome::Running;
  std::thread thread_;

  // Thread-side state.
  const uint8_t* chunk_ = nullptr;  // the decoder's frame, or volumeScaled_
  std::vector<uint8_t> volumeScaled_;
  size_t chunkBytes_ = 0, chunkSent_ = 0;
  size_t unpublishedBytes_ = 0;  // written since the position was last published
  int64_t decodedTo_ = 0;        // frame after the last decoded one
  int64_t writtenTo_ = 0;        // frame after the last one handed to the output
  bool atEnd_ = false;
};

}  // namespace elamp
