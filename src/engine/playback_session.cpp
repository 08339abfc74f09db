#include "engine/playback_session.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/engine_error.h"
#include "engine/module_pin.h"
#include "engine/stall_watch.h"
#include "engine/thread_priority.h"

namespace elamp {
namespace {

// Decoding goes frame by frame; the output gets pieces of at most about a tenth of a second,
// after each of which the thread publishes the position. Requests do not wait for a piece: they
// interrupt the output's write.
constexpr size_t kPieceBytes = 16384;

Failure GaveUpOnDevices(const Failure& lastTry) {
  return {ES_ERR_OUTPUT, DeviceRetry::GaveUpReason(lastTry.reason)};
}

}  // namespace

std::shared_ptr<PlaybackSession> PlaybackSession::Start(const OutputSettings& settings,
                                                        std::shared_ptr<SharedDecoder> decoder,
                                                        const std::atomic<int32_t>& volume,
                                                        std::unique_ptr<Output> kept) {
  std::shared_ptr<PlaybackSession> session(
      new PlaybackSession(settings, std::move(decoder), volume, std::move(kept)));
  // The thread holds the session too, so that one that was let go lives until its thread ends.
  session->thread_ = std::thread([self = session] { self->Run(); });
  return session;
}

PlaybackSession::PlaybackSession(const OutputSettings& settings,
                                 std::shared_ptr<SharedDecoder> decoder,
                                 const std::atomic<int32_t>& volume, std::unique_ptr<Output> kept)
    : settings_(settings),
      shared_(std::move(decoder)),
      format_(shared_->decoder->Format()),
      lengthFrames_(shared_->decoder->LengthFrames()),
      volume_(volume),
      output_(std::move(kept)),
      position_(format_.rate) {}

PlaybackSession::~PlaybackSession() {
  // Reached on the handle's side after a join, or on the session's own thread after LetGo.
  if (thread_.joinable()) thread_.detach();
}

PlaybackSession::OpenState PlaybackSession::WaitUntilOpened(Deadline deadline) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait_until(lock, deadline, [this] { return openState_ != OpenState::Opening; });
  return openState_;
}

void PlaybackSession::Play(const PlaybackPlan& plan) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    plan_ = plan;
    requests_.play = true;
  }
  position_.Set(plan.startFrame);
  played_.store(true);
  wake_.notify_all();
}

void PlaybackSession::Pause() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.pause = true;
    if (output_) output_->Interrupt();
  }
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
    // Reported at once, so that a position read right after the seek shows the new place; under
    // the lock that the thread takes the seek under, so that it is shown until then.
    position_.Seek(frame);
    if (output_) output_->Interrupt();
  }
  wake_.notify_all();
}

void PlaybackSession::Stop(Deadline deadline) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    requests_.stop = true;
    if (output_) output_->Interrupt();
    wake_.notify_all();
    if (!changed_.wait_until(lock, deadline, [this] { return done_; })) {
      lock.unlock();
      LetGo();
      return;
    }
  }
  if (thread_.joinable()) thread_.join();
}

bool PlaybackSession::KeepsDevice() {
  std::lock_guard<std::mutex> lock(mutex_);
  return keeping_ && !done_;
}

bool PlaybackSession::Fits(const OutputSettings& settings, const PcmFormat& format) const {
  return settings.mode == settings_.mode && settings.name == settings_.name &&
         settings.device == settings_.device && settings.deviceNumber == settings_.deviceNumber &&
         settings.bufferCount == settings_.bufferCount &&
         settings.bufferBytes == settings_.bufferBytes && format.rate == format_.rate &&
         format.channels == format_.channels && format.bitsPerSample == format_.bitsPerSample;
}

std::unique_ptr<Output> PlaybackSession::TakeKeptDevice(Deadline deadline) {
  std::unique_ptr<Output> taken;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    requests_.handOver = true;
    wake_.notify_all();
    if (!changed_.wait_until(lock, deadline, [this] { return done_; })) {
      lock.unlock();
      Stop(deadline);  // the thread is late: it closes the device itself
      return nullptr;
    }
    taken = std::move(handedOver_);
  }
  if (thread_.joinable()) thread_.join();
  return taken;
}

void PlaybackSession::LetGo() {
  std::shared_ptr<SharedDecoder> decoder;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    decoder = shared_;
  }
  if (decoder) {
    // Waits at most for the frame being decoded: the thread is inside the device, not here.
    std::lock_guard<std::mutex> lock(decoder->lock);
    cutOff_ = true;
  }
  // The thread goes on running the module's code after the handle has gone, perhaps after the
  // module was released by its caller: from now on the module stays until the process ends.
  KeepModuleLoaded();
  thread_.detach();
}

// --- the thread ---------------------------------------------------------------------------

void PlaybackSession::Run() {
  if (!OpenDevice()) return;
  if (WaitForPlay()) {
    ApplyPriorityToCurrentThread(plan_.priority);
    try {
      PlayTrack();
    } catch (const CutOff&) {
      Finish(PlaybackOutcome::Stopped);
    } catch (const StoppedWhileAway&) {
      Finish(PlaybackOutcome::Stopped);
    } catch (...) {
      Failure failure = FailureOf(std::current_exception(), ES_ERR_INTERNAL);
      try {
        if (output_) output_->Discard();
      } catch (...) {
      }
      Finish(PlaybackOutcome::OutputFailed, std::move(failure));
    }
  } else {
    Finish(PlaybackOutcome::Stopped);
  }
  if (outcome_ == PlaybackOutcome::Ended) KeepDeviceForNextTrack();
  CloseDevice();
  std::lock_guard<std::mutex> lock(mutex_);
  finished_.store(true, std::memory_order_release);
  done_ = true;
  changed_.notify_all();
}

// The end is made known at once; the device waits for the next session, a stop, or the time
// to run out. A device that has failed since is not handed over.
void PlaybackSession::KeepDeviceForNextTrack() {
  bool keeps = false;
  try {
    keeps = output_->KeepsForNextTrack();
  } catch (...) {
  }
  if (!keeps) return;
  std::unique_lock<std::mutex> lock(mutex_);
  shared_.reset();
  keeping_ = true;
  finished_.store(true, std::memory_order_release);
  changed_.notify_all();
  wake_.wait_for(lock, kKeepAfterEnd, [this] { return requests_.handOver || requests_.stop; });
  if (requests_.handOver && !requests_.stop) handedOver_ = std::move(output_);
  keeping_ = false;
}

bool PlaybackSession::OpenDevice() {
  if (output_) {
    output_->BeginNextTrack();  // kept from the track before, opened already
    std::lock_guard<std::mutex> lock(mutex_);
    openState_ = OpenState::Open;
    changed_.notify_all();
    return true;
  }
  std::unique_ptr<Output> opened;
  Failure failure;
  try {
    opened = OpenOutput(settings_, format_);
  } catch (...) {
    failure = FailureOf(std::current_exception(), ES_ERR_OUTPUT);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (!opened) {
    openState_ = OpenState::Failed;
    outcome_ = PlaybackOutcome::OutputFailed;
    failure_ = std::move(failure);
    finished_.store(true, std::memory_order_release);
    done_ = true;
    changed_.notify_all();
    return false;
  }
  output_ = std::move(opened);
  openState_ = OpenState::Open;
  changed_.notify_all();
  return true;
}

bool PlaybackSession::WaitForPlay() {
  std::unique_lock<std::mutex> lock(mutex_);
  wake_.wait(lock, [this] { return requests_.play || requests_.stop; });
  return !requests_.stop;
}

void PlaybackSession::PlayTrack() {
  Restart(plan_.startFrame);
  for (;;) {
    try {
      if (PlayStep()) return;
    } catch (const OutputStalled& stall) {
      GoOnWithNewDevice(writtenTo_ - stall.FramesNotPlayed(), stall.AsFailure());
    } catch (const EngineError& failure) {
      if (failure.Code() != ES_ERR_OUTPUT || !OutputMayComeBack(settings_)) throw;
      // A device that went away took what it held with it: the place last heard is as near as
      // the thread can tell.
      GoOnWithNewDevice(std::min(position_.Frames(), writtenTo_), failure.AsFailure());
    }
  }
}

// One turn of the thread: a request, or a piece of PCM, or the drain. True once finished.
bool PlaybackSession::PlayStep() {
  Requests requests = TakeRequests();
  if (requests.stop) {
    output_->Discard();
    Finish(PlaybackOutcome::Stopped);
    return true;
  }
  if (requests.seek) {
    output_->Discard();
    Restart(*requests.seek);
  }
  if (requests.pause) {
    int64_t heard = writtenTo_ - output_->QueuedFrames();
    if (!output_->Pause()) Restart(heard);  // the device dropped its queue: resend from there
    position_.Set(heard);
    WaitWhilePaused();
    output_->Resume();
    return false;  // a stop or seek that ended the pause is taken next
  }

  if (chunkSent_ == chunk_.size() && !atEnd_) atEnd_ = !DecodeNextChunk();
  if (chunkSent_ < chunk_.size()) {
    size_t piece = std::min(kPieceBytes, chunk_.size() - chunkSent_);
    size_t taken = output_->Write(chunk_.data() + chunkSent_, piece);
    chunkSent_ += taken;
    writtenTo_ += static_cast<int64_t>(taken) / format_.FrameBytes();
    // Asking a device how much it still holds costs a call into it: once in a while is enough.
    unpublishedBytes_ += taken;
    if (unpublishedBytes_ >= kPieceBytes) PublishPosition();
    return false;
  }
  if (!output_->Drain()) return false;  // interrupted: a request waits
  position_.Set(writtenTo_);
  Finish(PlaybackOutcome::Ended, decodeFailure_);
  return true;
}

// The device stopped taking data or failed: the music goes on from the place last heard on a new
// device, once one can be had. A stop ends the wait; a device that stays away ends the track,
// with the reason of the last try (or of the failure that began the wait) for its own.
void PlaybackSession::GoOnWithNewDevice(int64_t heard, Failure cause) {
  std::unique_ptr<Output> failed;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    failed = std::move(output_);
  }
  CloseElsewhere(std::move(failed));
  position_.Set(heard);
  std::unique_ptr<Output> fresh;
  Failure lastTry = std::move(cause);
  for (DeviceRetry::Clock::duration pause =
           retry_.PauseAfterFailure(DeviceRetry::Clock::now(), heard);
       ; pause = retry_.PauseAfterFailure(DeviceRetry::Clock::now(), heard)) {
    if (retry_.GaveUp(DeviceRetry::Clock::now())) throw EngineError(GaveUpOnDevices(lastTry));
    WaitBeforeTry(pause);
    try {
      fresh = OpenOutput(settings_, format_);
      break;
    } catch (const EngineError& failure) {
      if (failure.Code() != ES_ERR_OUTPUT) throw;
      lastTry = failure.AsFailure();
    }
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    output_ = std::move(fresh);
  }
  Restart(heard);
}

// Sleeps before the next try for a device; a stop ends the sleep, and the track.
void PlaybackSession::WaitBeforeTry(DeviceRetry::Clock::duration pause) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (wake_.wait_for(lock, pause, [this] { return requests_.stop; })) throw StoppedWhileAway{};
}

// A stalled device may take as long to close as it took to stop: it is closed on a thread of its
// own, which, like a session that was let go, may outlive the handle and the module's release.
void PlaybackSession::CloseElsewhere(std::unique_ptr<Output> device) {
  KeepModuleLoaded();
  std::thread([closing = std::move(device)]() mutable {
    try {
      closing.reset();
    } catch (...) {
    }
  }).detach();
}

PlaybackSession::Requests PlaybackSession::TakeRequests() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Cleared under the lock that the requests are made under, so no request is missed.
  output_->ClearInterrupt();
  Requests taken = requests_;
  if (taken.seek) position_.SeekTaken();
  requests_.seek.reset();
  return taken;
}

void PlaybackSession::WaitWhilePaused() {
  std::unique_lock<std::mutex> lock(mutex_);
  wake_.wait(lock, [this] { return !requests_.pause || requests_.stop || requests_.seek; });
}

template <typename Use>
auto PlaybackSession::WithDecoder(Use&& use) {
  std::lock_guard<std::mutex> lock(shared_->lock);
  if (cutOff_) throw CutOff{};
  return use(*shared_->decoder);
}

void PlaybackSession::Restart(int64_t frame) {
  frame = std::max<int64_t>(frame, 0);
  if (lengthFrames_ >= 0) frame = std::min(frame, lengthFrames_);
  WithDecoder([frame](Mp3Decoder& decoder) { return decoder.SeekToFrame(frame); });
  decodedTo_ = writtenTo_ = frame;
  chunk_.clear();
  chunkSent_ = 0;
  atEnd_ = false;
  position_.Set(frame);
}

bool PlaybackSession::DecodeNextChunk() {
  chunk_.clear();
  chunkSent_ = 0;
  const int64_t frameBytes = format_.FrameBytes();
  return WithDecoder([&](Mp3Decoder& decoder) {
    const uint8_t* pcm = nullptr;
    size_t got = decoder.DecodeFrame(&pcm);
    decodeFailure_ =
        decoder.Failed() ? Failure{ES_ERR_INTERNAL, decoder.FailureReason()} : Failure{};
    if (got == 0) return false;
    if (plan_.endFrame >= 0) {
      int64_t left = plan_.endFrame - decodedTo_;
      if (left <= 0) return false;
      got = static_cast<size_t>(std::min<int64_t>(left * frameBytes, static_cast<int64_t>(got)));
    }
    // A copy of the session's own: the decoder's buffer belongs to whoever decodes next.
    chunk_.assign(pcm, pcm + got);
    int32_t volume = volume_.load();
    if (volume < ES_VOLUME_FULL) ApplyVolume(volume);
    decodedTo_ += static_cast<int64_t>(got) / frameBytes;
    return true;
  });
}

void PlaybackSession::ApplyVolume(int32_t volume) {
  for (size_t i = 0; i + 1 < chunk_.size(); i += 2) {
    int16_t sample;
    std::memcpy(&sample, chunk_.data() + i, 2);
    sample = static_cast<int16_t>(static_cast<int32_t>(sample) * volume / ES_VOLUME_FULL);
    std::memcpy(chunk_.data() + i, &sample, 2);
  }
}

void PlaybackSession::PublishPosition() {
  unpublishedBytes_ = 0;
  position_.Publish(writtenTo_ - output_->QueuedFrames(), writtenTo_, output_->TakesLargePieces());
}

// The device is closed here, on the thread, also when the session was let go: closing a device
// can wait on the audio system as long as any other call into it.
void PlaybackSession::CloseDevice() {
  std::unique_ptr<Output> closing;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing = std::move(output_);
  }
  try {
    closing.reset();
  } catch (...) {
  }
}

void PlaybackSession::Finish(PlaybackOutcome outcome, Failure failure) {
  outcome_ = outcome;
  failure_ = std::move(failure);
}

}  // namespace elamp
