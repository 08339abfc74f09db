// Where decoded PCM goes. An output is opened with the stream's format at ESInitStream and then
// used by the playback thread alone; only Interrupt() may be called from another thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "elamp.h"
#include "engine/pcm_format.h"

namespace elamp {

class Output {
 public:
  virtual ~Output() = default;  // releases the device; what is still queued is dropped

  // Queues PCM, waiting for room when the device is full. Returns how many bytes were taken:
  // fewer than asked only after Interrupt(). Raises EngineError(ES_ERR_OUTPUT) when the device
  // fails, and OutputStalled (stall_watch.h) when a device's position stops moving for a while
  // although it holds data: the caller may then go on with a new device.
  virtual size_t Write(const uint8_t* pcm, size_t bytes) = 0;
  // Waits until everything written has been heard. Returns false when interrupted first; raises
  // like Write().
  virtual bool Drain() = 0;
  // Drops everything queued, at once.
  virtual void Discard() = 0;
  // Holds playback. Returns true when the device keeps its queue for Resume(); false when it had
  // to drop it, in which case the caller re-sends from the position last heard.
  virtual bool Pause() = 0;
  virtual void Resume() = 0;
  // Frames written but not yet heard.
  virtual int64_t QueuedFrames() = 0;
  // True for a device that takes PCM in pieces of a good part of a second, so that the playback
  // thread, which reads the position between writes, reads it seldom: the position shown then
  // moves on with the clock in between.
  virtual bool TakesLargePieces() const { return false; }
  // Asked once a track has drained: true for a device that may play the next track of the same
  // format as it stands, and is worth keeping open for it. A sound server's stream is: a new one
  // meets a sink that has fallen back to its idle pace (a null sink renders up to 2 s ahead
  // then) and is heard only once the sink has played that out, while the sink keeps the pace of
  // a stream that stays.
  virtual bool KeepsForNextTrack() { return false; }
  // The next track begins on a device that was kept (KeepsForNextTrack).
  virtual void BeginNextTrack() {}

  // Makes a waiting Write() or Drain() return soon; safe from any thread.
  void Interrupt() {
    interrupted_.store(true);
    WakeForInterrupt();
  }
  void ClearInterrupt() { interrupted_.store(false); }

 protected:
  bool Interrupted() const { return interrupted_.load(); }
  // Called by Interrupt() on the interrupting thread: an output that sleeps until its device
  // calls back, rather than looking every few milliseconds, wakes its waiting thread here.
  virtual void WakeForInterrupt() {}

 private:
  std::atomic<bool> interrupted_{false};
};

struct OutputCallbacks {
  ESOutputDataProc data = nullptr;
  ESOutputActionProc action = nullptr;
  void* user = nullptr;
};

// Everything an output may need, gathered from the handle's settings.
struct OutputSettings {
  int32_t mode = ES_OUTPUT_MMSYSTEM;
  std::string name;    // the WAV file for ES_OUTPUT_FILE
  std::string device;  // a device or sink name; empty for the default
  int32_t deviceNumber = 0;
  int32_t bufferCount = 8;
  int32_t bufferBytes = 16384;
  OutputCallbacks callbacks;
};

// Whether the settings select a sound device, which may come back after a failure (the system
// may offer another device, or the same one again); a WAV file that cannot be written or a
// caller's callback that refuses the PCM has said no for good.  (The player component's
// PlaysInRealTime is the same rule over its output mode.)
inline bool OutputMayComeBack(const OutputSettings& settings) {
  return settings.mode == ES_OUTPUT_MMSYSTEM || settings.mode == ES_OUTPUT_DIRECTSOUND;
}

// Opens the output that the settings select; raises EngineError: ES_ERR_OUTPUT when it cannot be
// opened, ES_ERR_CALLBACK when a callback output lacks its callbacks.
std::unique_ptr<Output> OpenOutput(const OutputSettings& settings, const PcmFormat& format);

// The individual outputs, for OpenOutput and for tests.
std::unique_ptr<Output> OpenNullOutput(const PcmFormat& format);
std::unique_ptr<Output> OpenWavFileOutput(const std::string& utf8Name, const PcmFormat& format);
std::unique_ptr<Output> OpenCallbackOutput(const OutputCallbacks& callbacks,
                                           const PcmFormat& format);
// The system's sound devices: waveOut and DirectSound on Windows, PulseAudio elsewhere (where
// OpenOutput plays both device modes through it).
#ifdef _WIN32
std::unique_ptr<Output> OpenWaveOutOutput(const OutputSettings& settings, const PcmFormat& format);
std::unique_ptr<Output> OpenDirectSoundOutput(const OutputSettings& settings,
                                              const PcmFormat& format);
#else
std::unique_ptr<Output> OpenPulseOutput(const OutputSettings& settings, const PcmFormat& format);
#endif

}  // namespace elamp
