#include "engine/engine_player.h"

#include <algorithm>
#include <utility>

#include "engine/engine_error.h"
#include "engine/thread_priority.h"

namespace elamp {
namespace {

// ESSetBuffers accepts what a waveOut ring can sensibly be made of.
constexpr int32_t kMinBuffers = 2, kMaxBuffers = 64;
constexpr int32_t kMinBufferBytes = 1024, kMaxBufferBytes = 1 << 20;

}  // namespace

EnginePlayer::~EnginePlayer() {
  Shutdown();
}

void EnginePlayer::SetOutputCallbacks(const OutputCallbacks& callbacks) {
  std::lock_guard<std::mutex> lock(mutex_);
  outputSettings_.callbacks = callbacks;
}

void EnginePlayer::SetInputCallbacks(const InputCallbacks& callbacks) {
  std::lock_guard<std::mutex> lock(mutex_);
  inputCallbacks_ = callbacks;
}

void EnginePlayer::SetPriority(int32_t level) {
  if (!IsPriorityLevel(level)) throw EngineError(ES_ERR_NOT_IMPLEMENTED);
  std::lock_guard<std::mutex> lock(mutex_);
  priority_ = level;
}

void EnginePlayer::SetInputName(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  inputName_ = name;
}

void EnginePlayer::SetInputMode(int32_t mode) {
  if (mode != ES_INPUT_FILE && mode != ES_INPUT_CALLBACK) throw EngineError(ES_ERR_NOT_IMPLEMENTED);
  std::lock_guard<std::mutex> lock(mutex_);
  inputMode_ = mode;
}

void EnginePlayer::SetOutputMode(int32_t mode) {
  if (mode < ES_OUTPUT_MMSYSTEM || mode > ES_OUTPUT_CALLBACK)
    throw EngineError(ES_ERR_NOT_IMPLEMENTED);
  std::lock_guard<std::mutex> lock(mutex_);
  outputSettings_.mode = mode;
}

void EnginePlayer::SetOutputName(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  outputSettings_.name = name;
}

void EnginePlayer::SetDeviceNumber(int32_t device) {
  if (device < 0) throw EngineError(ES_ERR_NOT_IMPLEMENTED);
  std::lock_guard<std::mutex> lock(mutex_);
  outputSettings_.deviceNumber = device;
}

void EnginePlayer::SetOutputDevice(const std::string& device) {
  std::lock_guard<std::mutex> lock(mutex_);
  outputSettings_.device = device;
}

void EnginePlayer::SetBuffers(int32_t count, int32_t bytes) {
  if (count < kMinBuffers || count > kMaxBuffers || bytes < kMinBufferBytes ||
      bytes > kMaxBufferBytes)
    throw EngineError(ES_ERR_NOT_IMPLEMENTED);
  std::lock_guard<std::mutex> lock(mutex_);
  outputSettings_.bufferCount = count;
  outputSettings_.bufferBytes = bytes;
}

void EnginePlayer::SetLimits(int32_t startMs, int32_t endMs) {
  if (startMs < 0 || endMs < 0) throw EngineError(ES_ERR_NOT_IMPLEMENTED);
  std::lock_guard<std::mutex> lock(mutex_);
  startMs_ = startMs;
  endMs_ = endMs;
}

int32_t EnginePlayer::Mode() {
  std::lock_guard<std::mutex> lock(mutex_);
  RefreshModeLocked();
  return mode_;
}

void EnginePlayer::Open() {
  std::lock_guard<std::mutex> lock(mutex_);
  RefreshModeLocked();
  if (mode_ != ES_MODE_CLOSED) throw EngineError(ES_ERR_MODE);
  std::unique_ptr<InputSource> input = inputMode_ == ES_INPUT_CALLBACK
                                           ? OpenCallbackInput(inputCallbacks_)
                                           : OpenFileInput(inputName_);
  decoder_ = std::make_shared<SharedDecoder>(std::make_unique<Mp3Decoder>(std::move(input)));
  tags_ = std::make_shared<const TrackTags>(decoder_->decoder->TakeTags());
  positionFrames_ = 0;
  pendingStart_.reset();
  mode_ = ES_MODE_OPEN;
}

// The device is opened on the session's thread. One that is not open by the deadline goes on
// opening there: ESPlay then starts the music as soon as it is, and a device that in the end
// cannot be had ends the track as an output failure.
void EnginePlayer::InitStream() {
  const Deadline deadline = std::chrono::steady_clock::now() + kEntryWait;
  std::lock_guard<std::mutex> lock(mutex_);
  RefreshModeLocked();
  if (mode_ == ES_MODE_CLOSED || mode_ == ES_MODE_PLAYING || mode_ == ES_MODE_PAUSED)
    throw EngineError(ES_ERR_MODE);
  if (pendingFailure_.Happened()) {
    mode_ = ES_MODE_OPEN;
    throw EngineError(std::exchange(pendingFailure_, {}));
  }
  EndSessionLocked(deadline);  // a WAV file is finished before the next one is begun
  mode_ = ES_MODE_OPEN;        // until the output is prepared again, nothing plays
  std::shared_ptr<PlaybackSession> session =
      PlaybackSession::Start(outputSettings_, decoder_, volume_, TakeKeptDeviceLocked(deadline));
  if (session->WaitUntilOpened(deadline) == PlaybackSession::OpenState::Failed) {
    session->Stop(deadline);
    throw EngineError(session->OpenFailure());
  }
  session_ = std::move(session);
  mode_ = ES_MODE_READY;
}

void EnginePlayer::Play() {
  std::lock_guard<std::mutex> lock(mutex_);
  RefreshModeLocked();
  if (mode_ != ES_MODE_READY) {
    // A device that was still opening when ESInitStream returned, and then failed.
    if (pendingFailure_.Happened()) throw EngineError(std::exchange(pendingFailure_, {}));
    throw EngineError(ES_ERR_MODE);
  }
  const PcmFormat& format = decoder_->decoder->Format();
  PlaybackPlan plan;
  plan.startFrame = ClampToLength(pendingStart_.value_or(format.MsToFrames(startMs_)));
  plan.endFrame = endMs_ > 0 ? format.MsToFrames(endMs_) : -1;
  plan.priority = priority_;
  session_->Play(plan);
  pendingStart_.reset();
  mode_ = ES_MODE_PLAYING;
}

// A stopped player holds no device: an open one keeps the system's audio threads busy (under
// Wine about 2 % of a core) for music that no longer plays.  ESInitStream opens a new one.
void EnginePlayer::Stop() {
  const Deadline deadline = std::chrono::steady_clock::now() + kEntryWait;
  std::lock_guard<std::mutex> lock(mutex_);
  RefreshModeLocked();
  EndKeptLocked(deadline);
  if (mode_ != ES_MODE_PLAYING && mode_ != ES_MODE_PAUSED && mode_ != ES_MODE_READY) {
    pendingFailure_ = {};  // stopped by the user: nothing is left to report
    return;
  }
  EndSessionLocked(deadline);
  mode_ = ES_MODE_STOPPED;
}

void EnginePlayer::Pause() {
  std::lock_guard<std::mutex> lock(mutex_);
  RefreshModeLocked();
  if (mode_ != ES_MODE_PLAYING) throw EngineError(ES_ERR_MODE);
  session_->Pause();
  mode_ = ES_MODE_PAUSED;
}

void EnginePlayer::Resume() {
  std::lock_guard<std::mutex> lock(mutex_);
  RefreshModeLocked();
  if (mode_ != ES_MODE_PAUSED) throw EngineError(ES_ERR_MODE);
  session_->Resume();
  mode_ = ES_MODE_PLAYING;
}

void EnginePlayer::Close() {
  const Deadline deadline = std::chrono::steady_clock::now() + kEntryWait;
  std::lock_guard<std::mutex> lock(mutex_);
  RefreshModeLocked();  // a track that has just ended may keep its device for the next file
  EndSessionLocked(deadline);
  decoder_.reset();
  tags_.reset();
  positionFrames_ = 0;
  pendingStart_.reset();
  mode_ = ES_MODE_CLOSED;
}

void EnginePlayer::Shutdown() {
  const Deadline deadline = std::chrono::steady_clock::now() + kEntryWait;
  std::lock_guard<std::mutex> lock(mutex_);
  EndSessionLocked(deadline);
  EndKeptLocked(deadline);
  decoder_.reset();
  tags_.reset();
  positionFrames_ = 0;
  pendingStart_.reset();
  mode_ = ES_MODE_CLOSED;
}

int32_t EnginePlayer::PositionMs() {
  std::lock_guard<std::mutex> lock(mutex_);
  RefreshModeLocked();
  RequireOpenLocked();
  int64_t frames = SessionPlaysLocked() ? session_->PositionFrames() : positionFrames_;
  return static_cast<int32_t>(decoder_->decoder->Format().FramesToMs(frames));
}

void EnginePlayer::SetPositionMs(int32_t ms) {
  if (ms < 0) throw EngineError(ES_ERR_NOT_IMPLEMENTED);
  std::lock_guard<std::mutex> lock(mutex_);
  RefreshModeLocked();
  RequireOpenLocked();
  int64_t frame = ClampToLength(decoder_->decoder->Format().MsToFrames(ms));
  if (SessionPlaysLocked()) {
    session_->SeekTo(frame);
  } else {
    pendingStart_ = frame;
    positionFrames_ = frame;
  }
}

int32_t EnginePlayer::LengthMs() {
  std::lock_guard<std::mutex> lock(mutex_);
  RefreshModeLocked();
  RequireOpenLocked();
  const Mp3Decoder& decoder = *decoder_->decoder;
  int64_t frames = decoder.LengthFrames();
  if (frames < 0) throw EngineError(ES_ERR_NOT_IMPLEMENTED);  // a stream that cannot be scanned
  return static_cast<int32_t>(decoder.Format().FramesToMs(frames));
}

std::shared_ptr<const TrackTags> EnginePlayer::Tags() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!tags_) throw EngineError(ES_ERR_MODE);
  return tags_;
}

StreamFormatInfo EnginePlayer::FormatInfo() {
  std::lock_guard<std::mutex> lock(mutex_);
  RefreshModeLocked();
  RequireOpenLocked();
  const PcmFormat& format = decoder_->decoder->Format();
  const StreamInfo& stream = decoder_->decoder->Info();
  return {format.rate,        format.channels, stream.bitrateKbps,
          stream.mpegVersion, stream.layer,    stream.channelMode};
}

void EnginePlayer::SetVolume(int32_t volume) {
  volume_.store(std::clamp(volume, 0, ES_VOLUME_FULL));
}

void EnginePlayer::RecordError(Failure failure) {
  std::lock_guard<std::mutex> lock(mutex_);
  lastError_ = std::move(failure);
}

int32_t EnginePlayer::LastError() {
  std::lock_guard<std::mutex> lock(mutex_);
  RefreshModeLocked();
  return lastError_.code;
}

std::string EnginePlayer::LastErrorReason() {
  std::lock_guard<std::mutex> lock(mutex_);
  RefreshModeLocked();
  return lastError_.reason;
}

// The playback thread cannot take the handle's lock (an entry may hold it while waiting for the
// thread), so it only marks itself finished; the next entry turns that into the mode here. The
// thread has closed its device by then, unless the track played to its end on a device that it
// keeps for the next track (ended_).
//
// A track that ends because the device failed ends like any other (mode 3), so that a caller
// that waits for the end goes on; the failure is kept and reported by the next ESInitStream or
// ESPlay, once, whatever was closed and opened in between.
void EnginePlayer::RefreshModeLocked() {
  if (!session_ || !session_->Finished()) return;
  std::shared_ptr<PlaybackSession> ended = std::move(session_);
  PlaybackOutcome outcome = ended->Outcome();
  Failure failure = ended->TrackFailure();
  if (ended->Played()) positionFrames_ = ended->PositionFrames();
  if (failure.Happened()) lastError_ = failure;
  if (outcome == PlaybackOutcome::Ended) {
    if (ended->KeepsDevice()) {
      EndKeptLocked(std::chrono::steady_clock::now() + kEntryWait);
      ended_ = std::move(ended);
    }
    mode_ = ES_MODE_ENDED;
  } else if (outcome == PlaybackOutcome::OutputFailed) {
    mode_ = ES_MODE_ENDED;
    pendingFailure_ = failure.Happened() ? failure : Failure{ES_ERR_OUTPUT, {}};
  } else if (mode_ == ES_MODE_PLAYING || mode_ == ES_MODE_PAUSED || mode_ == ES_MODE_READY) {
    mode_ = ES_MODE_STOPPED;  // ESInitStream opens a new device
  }
  if (ended) ended->Stop(std::chrono::steady_clock::now() + kEntryWait);  // its thread has ended
}

void EnginePlayer::EndKeptLocked(Deadline deadline) {
  if (ended_) std::exchange(ended_, nullptr)->Stop(deadline);
}

// The device that the last track ended on, when it suits the next one: same settings, same
// format.
std::unique_ptr<Output> EnginePlayer::TakeKeptDeviceLocked(Deadline deadline) {
  if (!ended_) return nullptr;
  std::shared_ptr<PlaybackSession> ended = std::exchange(ended_, nullptr);
  if (!ended->Fits(outputSettings_, decoder_->decoder->Format())) {
    ended->Stop(deadline);
    return nullptr;
  }
  return ended->TakeKeptDevice(deadline);
}

void EnginePlayer::EndSessionLocked(Deadline deadline) {
  if (!session_) return;
  std::shared_ptr<PlaybackSession> ending = std::move(session_);
  ending->Stop(deadline);
  if (ending->Played()) positionFrames_ = ending->PositionFrames();
}

bool EnginePlayer::SessionPlaysLocked() const {
  return session_ && (mode_ == ES_MODE_PLAYING || mode_ == ES_MODE_PAUSED);
}

void EnginePlayer::RequireOpenLocked() const {
  if (mode_ == ES_MODE_CLOSED || !decoder_) throw EngineError(ES_ERR_MODE);
}

int64_t EnginePlayer::ClampToLength(int64_t frame) const {
  int64_t length = decoder_->decoder->LengthFrames();
  return length >= 0 ? std::min(frame, length) : frame;
}

}  // namespace elamp
