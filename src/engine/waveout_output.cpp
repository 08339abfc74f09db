#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "base/win32_owners.h"
#include "engine/device_choice.h"
#include "engine/engine_error.h"
#include "engine/output.h"
#include "engine/stall_watch.h"
#include "engine/windows_audio_api.h"

namespace elamp {
namespace {

using Clock = std::chrono::steady_clock;

// The system's default is the wave mapper; a listed device is its id.
UINT ChooseDevice(const WaveOutApi& waveOut, const OutputSettings& settings) {
  const std::optional<size_t> listed = ChooseListedDevice(settings, [&waveOut] {
    std::vector<std::wstring> names(waveOut.getNumDevs());
    for (UINT id = 0; id < names.size(); ++id) {
      WAVEOUTCAPSW caps{};
      if (waveOut.getDevCaps(id, &caps, sizeof caps) == MMSYSERR_NOERROR) names[id] = caps.szPname;
    }
    return names;
  });
  return listed ? static_cast<UINT>(*listed) : WAVE_MAPPER;
}

// waveOut with a ring of prepared blocks (ESSetBuffers: their count and size). The device signals
// an event whenever it finishes a block, so waiting for room never polls blindly.
class WaveOutOutput final : public Output {
 public:
  WaveOutOutput(const OutputSettings& settings, const PcmFormat& format)
      : waveOut_(WaveOutLibrary()), format_(format) {
    event_ = base::UniqueHandle(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    if (!event_)
      throw EngineError(ES_ERR_RESOURCES, WindowsReason("making an event", GetLastError()));
    WAVEFORMATEX wfx{};
    wfx.wFormatTag = WAVE_FORMAT_PCM;
    wfx.nChannels = static_cast<WORD>(format.channels);
    wfx.nSamplesPerSec = static_cast<DWORD>(format.rate);
    wfx.wBitsPerSample = static_cast<WORD>(format.bitsPerSample);
    wfx.nBlockAlign = static_cast<WORD>(format.FrameBytes());
    wfx.nAvgBytesPerSec = wfx.nSamplesPerSec * wfx.nBlockAlign;
    const UINT device = ChooseDevice(waveOut_, settings);
    if (const MMRESULT result = waveOut_.open(
            &wave_, device, &wfx, reinterpret_cast<DWORD_PTR>(event_.Get()), 0, CALLBACK_EVENT);
        result != MMSYSERR_NOERROR)
      throw EngineError(ES_ERR_OUTPUT, WaveOutReason(waveOut_, "opening the device", result));
    size_t blockBytes = static_cast<size_t>(settings.bufferBytes);
    blockBytes -= blockBytes % static_cast<size_t>(format.FrameBytes());
    blocks_.resize(static_cast<size_t>(settings.bufferCount));
    for (Block& block : blocks_) {
      block.data.resize(blockBytes);
      block.header.lpData = block.data.data();
      block.header.dwBufferLength = static_cast<DWORD>(blockBytes);
      if (const MMRESULT result = waveOut_.prepareHeader(wave_, &block.header, sizeof block.header);
          result != MMSYSERR_NOERROR) {
        Release();
        throw EngineError(ES_ERR_OUTPUT, WaveOutReason(waveOut_, "preparing a block", result));
      }
    }
  }
  ~WaveOutOutput() override { Release(); }
  WaveOutOutput(const WaveOutOutput&) = delete;
  WaveOutOutput& operator=(const WaveOutOutput&) = delete;

  size_t Write(const uint8_t* pcm, size_t bytes) override {
    size_t taken = 0;
    while (taken < bytes) {
      Block& block = blocks_[current_];
      if (!WaitUntilFree(block, taken)) break;
      size_t room = block.data.size() - fill_;
      size_t n = std::min(room, bytes - taken);
      std::memcpy(block.data.data() + fill_, pcm + taken, n);
      fill_ += n;
      taken += n;
      if (fill_ == block.data.size()) SubmitCurrent();
    }
    return taken;
  }

  bool Drain() override {
    if (fill_ > 0) SubmitCurrent();
    // Every block done and the device's position at the end: then the last sample was heard.
    for (;;) {
      if (Interrupted()) return false;
      bool allDone = std::all_of(blocks_.begin(), blocks_.end(), [](const Block& b) {
        return !b.queued || (b.header.dwFlags & WHDR_DONE);
      });
      int64_t played = PlayedFrames();
      if (allDone && played >= submittedFrames_) break;
      if (allDone) {
        // The blocks are back but the clock has not reached their end: a device whose clock
        // stops short of it has played all it was given, so it is not waited for.
        if (played == lastPlayedInDrain_ && Clock::now() - sinceInDrain_ > StallWatch::kLimit)
          break;
      } else if (stall_.Stalled(played)) {
        throw OutputStalled(FramesNotDone());
      }
      if (played != lastPlayedInDrain_) {
        lastPlayedInDrain_ = played;
        sinceInDrain_ = Clock::now();
      }
      WaitForSingleObject(event_.Get(), 10);
    }
    return true;
  }

  void Discard() override {
    waveOut_.reset(wave_);  // marks every queued block done and rewinds the position to 0
    for (Block& block : blocks_) block.queued = false;
    fill_ = 0;
    submittedFrames_ = 0;
    stall_.Restart();
  }

  bool Pause() override {
    waveOut_.pause(wave_);
    return true;
  }

  void Resume() override {
    waveOut_.restart(wave_);
    stall_.Restart();
  }

  int64_t QueuedFrames() override {
    int64_t written = submittedFrames_ + static_cast<int64_t>(fill_) / format_.FrameBytes();
    return std::max<int64_t>(0, written - PlayedFrames());
  }

 private:
  struct Block {
    WAVEHDR header{};
    std::vector<char> data;
    bool queued = false;
  };

  // A device that stops marking blocks done while its position stands still has stalled. What
  // it did not play is counted in what the caller handed over, which does not yet include the
  // bytes the current write has taken.
  bool WaitUntilFree(const Block& block, size_t takenByThisWrite) {
    bool waited = false;
    while (block.queued && !(block.header.dwFlags & WHDR_DONE)) {
      if (Interrupted()) return false;
      if (stall_.Stalled(PlayedFrames())) {
        throw OutputStalled(FramesNotDone() -
                            static_cast<int64_t>(takenByThisWrite) / format_.FrameBytes());
      }
      WaitForSingleObject(event_.Get(), 20);
      waited = true;
    }
    if (waited) stall_.Moved();
    return !Interrupted();
  }

  // What the device was given and has not finished with, and what waits to be given. Its own
  // clock may stop a little short of the end of the blocks it did finish.
  int64_t FramesNotDone() const {
    int64_t frames = static_cast<int64_t>(fill_) / format_.FrameBytes();
    for (const Block& block : blocks_)
      if (block.queued && !(block.header.dwFlags & WHDR_DONE))
        frames += static_cast<int64_t>(block.header.dwBufferLength) / format_.FrameBytes();
    return frames;
  }

  void SubmitCurrent() {
    Block& block = blocks_[current_];
    block.header.dwBufferLength = static_cast<DWORD>(fill_);
    block.header.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
    if (const MMRESULT result = waveOut_.write(wave_, &block.header, sizeof block.header);
        result != MMSYSERR_NOERROR)
      throw EngineError(ES_ERR_OUTPUT, WaveOutReason(waveOut_, "writing to the device", result));
    block.queued = true;
    submittedFrames_ += static_cast<int64_t>(fill_) / format_.FrameBytes();
    fill_ = 0;
    current_ = (current_ + 1) % blocks_.size();
  }

  int64_t PlayedFrames() {
    MMTIME time{};
    time.wType = TIME_SAMPLES;
    if (waveOut_.getPosition(wave_, &time, sizeof time) != MMSYSERR_NOERROR) return 0;
    if (time.wType == TIME_BYTES) return time.u.cb / format_.FrameBytes();
    return time.u.sample;
  }

  void Release() {
    waveOut_.reset(wave_);
    for (Block& block : blocks_)
      if (block.header.dwFlags & WHDR_PREPARED)
        waveOut_.unprepareHeader(wave_, &block.header, sizeof block.header);
    waveOut_.close(wave_);
  }

  const WaveOutApi& waveOut_;
  PcmFormat format_;
  base::UniqueHandle event_;  // the device signals it as it finishes a block
  HWAVEOUT wave_ = nullptr;
  std::vector<Block> blocks_;
  size_t current_ = 0;
  size_t fill_ = 0;              // bytes in the current, not yet submitted block
  int64_t submittedFrames_ = 0;  // since the device was opened or last reset
  StallWatch stall_;
  int64_t lastPlayedInDrain_ = -1;
  Clock::time_point sinceInDrain_ = Clock::now();
};

}  // namespace

std::unique_ptr<Output> OpenWaveOutOutput(const OutputSettings& settings, const PcmFormat& format) {
  return std::make_unique<WaveOutOutput>(settings, format);
}

}  // namespace elamp
