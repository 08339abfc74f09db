// One engine handle: its settings, the player state machine (the ES_MODE_* values) and the
// decoder and playback session that the modes stand for. Every public method may be called from
// the controlling thread while the handle plays; failures raise EngineError. None of them calls
// into the audio system: the session's thread does, and a method waits for it at most
// kEntryWait, whatever the device does.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/engine_error.h"
#include "engine/id3_tags.h"
#include "engine/input_source.h"
#include "engine/mp3_decoder.h"
#include "engine/output.h"
#include "engine/playback_session.h"

namespace elamp {

struct StreamFormatInfo {
  int32_t rate = 0, channels = 0, bitrateKbps = 0;
  int32_t mpegVersion = 0, layer = 0, channelMode = 0;
};

class EnginePlayer {
 public:
  // How long an entry waits for the playback thread before it lets the thread finish alone.
  static constexpr std::chrono::milliseconds kEntryWait{400};

  EnginePlayer() = default;
  ~EnginePlayer();
  EnginePlayer(const EnginePlayer&) = delete;
  EnginePlayer& operator=(const EnginePlayer&) = delete;

  // Settings, kept for the next Open / InitStream / Play.
  void SetOutputCallbacks(const OutputCallbacks& callbacks);
  void SetInputCallbacks(const InputCallbacks& callbacks);
  void SetPriority(int32_t level);
  void SetInputName(const std::string& name);
  void SetInputMode(int32_t mode);
  void SetOutputMode(int32_t mode);
  void SetOutputName(const std::string& name);
  void SetDeviceNumber(int32_t device);
  void SetOutputDevice(const std::string& device);
  void SetBuffers(int32_t count, int32_t bytes);
  void SetLimits(int32_t startMs, int32_t endMs);

  int32_t Mode();
  void Open();
  void InitStream();
  void Play();
  void Stop();
  void Pause();
  void Resume();
  void Close();
  // Ends everything at once; the handle is then as if just created.
  void Shutdown();

  int32_t PositionMs();
  void SetPositionMs(int32_t ms);
  int32_t LengthMs();
  StreamFormatInfo FormatInfo();
  // The open file's tags (ESGetTag); raises ES_ERR_MODE while nothing is open.
  std::shared_ptr<const TrackTags> Tags();
  int32_t Volume() const { return volume_.load(); }
  void SetVolume(int32_t volume);

  // The failure an entry reports: its code for ESLastError, its reason for ESLastErrorReason.
  void RecordError(Failure failure);
  int32_t LastError();
  std::string LastErrorReason();

 private:
  void RefreshModeLocked();
  void EndSessionLocked(Deadline deadline);
  void EndKeptLocked(Deadline deadline);
  std::unique_ptr<Output> TakeKeptDeviceLocked(Deadline deadline);
  void RequireOpenLocked() const;
  bool SessionPlaysLocked() const;
  int64_t ClampToLength(int64_t frame) const;

  std::mutex mutex_;
  int32_t mode_ = ES_MODE_CLOSED;
  Failure lastError_;
  Failure pendingFailure_;  // a track's output failure, not yet reported

  int32_t inputMode_ = ES_INPUT_FILE;
  std::string inputName_;
  InputCallbacks inputCallbacks_;
  OutputSettings outputSettings_;
  int32_t priority_ = 0;
  int32_t startMs_ = 0, endMs_ = 0;
  std::optional<int64_t> pendingStart_;  // a position set while not playing, used by Play
  std::atomic<int32_t> volume_{ES_VOLUME_FULL};

  std::shared_ptr<SharedDecoder> decoder_;
  std::shared_ptr<const TrackTags> tags_;     // the open file's, taken from its decoder by Open
  std::shared_ptr<PlaybackSession> session_;  // from ESInitStream until it has ended
  // The session that played the last track to its end, for as long as it may keep its device
  // for the next ESInitStream (PlaybackSession::kKeepAfterEnd). ESClose leaves it, so that the
  // next file of a list is heard as soon as the one before; ESStop and ESDeInitModule end it.
  std::shared_ptr<PlaybackSession> ended_;
  int64_t positionFrames_ = 0;  // while no session plays
};

}  // namespace elamp
