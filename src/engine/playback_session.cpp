#include "playback_session.h"

#include <algorithm>
#include <cstring>

#include "engine_error.h"
#include "thread_priority.h"

namespace elamp {
namespace {

// Decoding goes frame by frame, straight from the decoder's buffer; the output gets pieces of at
// most about a tenth of a second, after each of which the thread publishes the position.
// Requests do not wait for a piece: they interrupt the output's write.
constexpr size_t kPieceBytes = 16384;
constexpr int32_t kFullVolume = 65535;

}  // namespace

PlaybackSession::PlaybackSession(Mp3Decoder& decoder, Output& output, const PlaybackPlan& plan,
                                 const std::atomic<int32_t>& volume)
    : decoder_(decoder), output_(output), plan_(plan), volume_(volume) {
  position_.store(plan.startFrame);
}

PlaybackSession::~PlaybackSession() {
  Stop();
}

void PlaybackSession::Start() {
  thread_ = std::thread([this] { Run(); });
}

void PlaybackSession::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.stop = true;
  }
  output_.Interrupt();
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void PlaybackSession::Pause() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.pause = true;
  }
  output_.Interrupt();
  wake_.notify_all();
}

void PlaybackSession::Resume() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.pause = false;
  }
  wake_.notify_all();
}

void PlaybackSession::SeekTo(int64_t frame) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.seek = frame;
    seekPending_.store(true);
  }
  // Reported at once, so that a position read right after the seek shows the new place.
  position_.store(frame);
  output_.Interrupt();
  wake_.notify_all();
}

PlaybackOutcome PlaybackSession::Outcome() {
  if (thread_.joinable()) thread_.join();
  return outcome_;
}

void PlaybackSession::Run() {
  ApplyPriorityToCurrentThread(plan_.priority);
  try {
    Play();
  } catch (const EngineError& error) {
    output_.Discard();
    Finish(PlaybackOutcome::OutputFailed, error.Code());
  } catch (...) {
    Finish(PlaybackOutcome::OutputFailed, ES_ERR_INTERNAL);
  }
}

void PlaybackSession::Play() {
  Restart(plan_.startFrame);
  for (;;) {
    Requests requests = TakeRequests();
    if (requests.stop) {
      output_.Discard();
      return Finish(PlaybackOutcome::Stopped, 0);
    }
    if (requests.seek) {
      output_.Discard();
      Restart(*requests.seek);
    }
    if (requests.pause) {
      int64_t heard = writtenTo_ - output_.QueuedFrames();
      if (!output_.Pause()) Restart(heard);  // the device dropped its queue: resend from there
      position_.store(heard);
      WaitWhilePaused();
      output_.Resume();
      continue;  // a stop or seek that ended the pause is taken next
    }

    if (chunkSent_ == chunkBytes_ && !atEnd_) atEnd_ = !DecodeNextChunk();
    if (chunkSent_ < chunkBytes_) {
      size_t piece = std::min(kPieceBytes, chunkBytes_ - chunkSent_);
      size_t taken = output_.Write(chunk_ + chunkSent_, piece);
      chunkSent_ += taken;
      writtenTo_ += static_cast<int64_t>(taken) / decoder_.Format().FrameBytes();
      // Asking a device how much it still holds costs a call into it: once in a while is enough.
      unpublishedBytes_ += taken;
      if (unpublishedBytes_ >= kPieceBytes) PublishPosition();
      continue;
    }
    if (!output_.Drain()) continue;  // interrupted: a request waits
    position_.store(writtenTo_);
    return Finish(PlaybackOutcome::Ended, decoder_.Failed() ? ES_ERR_INTERNAL : 0);
  }
}

PlaybackSession::Requests PlaybackSession::TakeRequests() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Cleared under the lock that the requests are made under, so no request is missed.
  output_.ClearInterrupt();
  Requests taken = requests_;
  requests_.seek.reset();
  seekPending_.store(false);
  return taken;
}

void PlaybackSession::WaitWhilePaused() {
  std::unique_lock<std::mutex> lock(mutex_);
  wake_.wait(lock, [this] { return !requests_.pause || requests_.stop || requests_.seek; });
}

void PlaybackSession::Restart(int64_t frame) {
  int64_t length = decoder_.LengthFrames();
  frame = std::max<int64_t>(frame, 0);
  if (length >= 0) frame = std::min(frame, length);
  decoder_.SeekToFrame(frame);
  decodedTo_ = writtenTo_ = frame;
  chunkBytes_ = chunkSent_ = 0;
  atEnd_ = false;
  position_.store(frame);
}

bool PlaybackSession::DecodeNextChunk() {
  chunkBytes_ = chunkSent_ = 0;
  const int64_t frameBytes = decoder_.Format().FrameBytes();
  size_t got = decoder_.DecodeFrame(&chunk_);
  if (got == 0) return false;
  if (plan_.endFrame >= 0) {
    int64_t left = plan_.endFrame - decodedTo_;
    if (left <= 0) return false;
    got = static_cast<size_t>(std::min<int64_t>(left * frameBytes, static_cast<int64_t>(got)));
  }
  int32_t volume = volume_.load();
  if (volume < kFullVolume) ApplyVolume(volume, got);
  chunkBytes_ = got;
  decodedTo_ += static_cast<int64_t>(got) / frameBytes;
  return true;
}

// At full volume the decoder's samples pass untouched; otherwise a scaled copy is sent.
void PlaybackSession::ApplyVolume(int32_t volume, size_t bytes) {
  volumeScaled_.resize(bytes);
  for (size_t i = 0; i + 1 < bytes; i += 2) {
    int16_t sample;
    std::memcpy(&sample, chunk_ + i, 2);
    sample = static_cast<int16_t>(static_cast<int32_t>(sample) * volume / kFullVolume);
    std::memcpy(volumeScaled_.data() + i, &sample, 2);
  }
  chunk_ = volumeScaled_.data();
}

void PlaybackSession::PublishPosition() {
  unpublishedBytes_ = 0;
  if (seekPending_.load()) return;
  position_.store(writtenTo_ - output_.QueuedFrames());
}

void PlaybackSession::Finish(PlaybackOutcome outcome, int32_t errorCode) {
  outcome_ = outcome;
  errorCode_.store(errorCode);
  finished_.store(true, std::memory_order_release);
}

}  // namespace elamp
