#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "base/win32_owners.h"
#include "engine/device_choice.h"
#include "engine/engine_error.h"
#include "engine/output.h"
#include "engine/stall_watch.h"
#include "engine/windows_audio_api.h"

namespace elamp {
namespace {

// A failed DirectSound call is the device's failure, with the system's reason.
void Check(HRESULT result, const char* doing) {
  if (FAILED(result)) throw EngineError(ES_ERR_OUTPUT, WindowsReason(doing, result));
}

// The devices DirectSound lists, without its "primary driver" entry (the default, no GUID).
struct DeviceList {
  std::vector<GUID> guids;
  std::vector<std::wstring> names;
};

BOOL CALLBACK AddDevice(LPGUID guid, LPCWSTR description, LPCWSTR, LPVOID context) {
  auto* list = static_cast<DeviceList*>(context);
  if (guid) {
    list->guids.push_back(*guid);
    list->names.push_back(description ? description : L"");
  }
  return TRUE;
}

// False for the system's default; a listed device is its GUID.
bool ChooseDevice(const OutputSettings& settings, GUID* chosen) {
  DeviceList list;
  const std::optional<size_t> listed = ChooseListedDevice(settings, [&list] {
    DirectSoundLibrary().enumerate(AddDevice, &list);
    return list.names;
  });
  if (!listed) return false;
  *chosen = list.guids[*listed];
  return true;
}

// Wine's DirectSound shares one device among the objects made for it, and making one on a thread
// while another thread releases the last one can find that device as it is freed. Outputs make
// and release theirs on the playback threads (and a thread left behind by a hung server may do
// so at any time), so they take turns.
std::mutex& DeviceLifeLock() {
  static std::mutex lock;
  return lock;
}

// The device and its buffer, given up in turn with the other outputs' (see DeviceLifeLock), the
// buffer first, also when a constructor fails halfway.
struct DeviceObjects {
  DeviceObjects() = default;
  ~DeviceObjects() {
    std::lock_guard<std::mutex> lock(DeviceLifeLock());
    buffer.Reset();
    sound.Reset();
  }
  DeviceObjects(const DeviceObjects&) = delete;
  DeviceObjects& operator=(const DeviceObjects&) = delete;

  base::ComPtr<IDirectSound8> sound;
  base::ComPtr<IDirectSoundBuffer> buffer;
};

// DirectSound with one looping secondary buffer (ESSetBuffers: its size is count x bytes). The
// thread writes ahead of the play cursor; counting the bytes the cursor has passed tells how
// much was heard. At the end, silence follows the music until the cursor has passed its last
// byte, so the loop never replays old sound.
class DirectSoundOutput final : public Output {
 public:
  DirectSoundOutput(const OutputSettings& settings, const PcmFormat& format)
      : frameBytes_(static_cast<DWORD>(format.FrameBytes())),
        bytesPerSecond_(static_cast<DWORD>(format.rate) * frameBytes_) {
    std::lock_guard<std::mutex> lock(DeviceLifeLock());
    GUID chosen{};
    const bool listed = ChooseDevice(settings, &chosen);
    Check(DirectSoundLibrary().create(listed ? &chosen : nullptr, device_.sound.Receive(), nullptr),
          "opening the device");
    // Secondary buffers need no window of their own; the desktop stands in for the owner.
    Check(device_.sound->SetCooperativeLevel(GetDesktopWindow(), DSSCL_NORMAL),
          "sharing the device");
    WAVEFORMATEX wfx{};
    wfx.wFormatTag = WAVE_FORMAT_PCM;
    wfx.nChannels = static_cast<WORD>(format.channels);
    wfx.nSamplesPerSec = static_cast<DWORD>(format.rate);
    wfx.wBitsPerSample = static_cast<WORD>(format.bitsPerSample);
    wfx.nBlockAlign = static_cast<WORD>(frameBytes_);
    wfx.nAvgBytesPerSec = wfx.nSamplesPerSec * wfx.nBlockAlign;
    size_ = static_cast<DWORD>(settings.bufferCount) * static_cast<DWORD>(settings.bufferBytes);
    size_ -= size_ % frameBytes_;
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    // Global focus: the ornament plays while other programs have the focus.
    desc.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS;
    desc.dwBufferBytes = size_;
    desc.lpwfxFormat = &wfx;
    Check(device_.sound->CreateSoundBuffer(&desc, device_.buffer.Receive(), nullptr),
          "making the sound buffer");
    Silence(0, size_);
  }

  ~DirectSoundOutput() override { device_.buffer->Stop(); }
  DirectSoundOutput(const DirectSoundOutput&) = delete;
  DirectSoundOutput& operator=(const DirectSoundOutput&) = delete;

  size_t Write(const uint8_t* pcm, size_t bytes) override {
    size_t taken = 0;
    while (taken < bytes) {
      UpdatePlayed();
      DWORD room = Room();
      if (room == 0) {
        if (Interrupted()) break;
        if (stall_.Stalled(playedBytes_)) throw Stalled(taken);  // full, and the cursor stands
        Sleep(10);
        continue;
      }
      DWORD n = static_cast<DWORD>(std::min<size_t>(room, bytes - taken));
      Put(pcm + taken, n);
      audioBytes_ = writtenBytes_;
      taken += n;
      StartIfStopped();
    }
    return taken;
  }

  bool Drain() override {
    // The play cursor runs ahead of what is heard by the mixer's own latency, which DirectSound
    // does not tell; the cursor must pass the music's end by this margin.
    const int64_t end =
        audioBytes_ + static_cast<int64_t>(bytesPerSecond_) * kMixerLatencyMs / 1000;
    StartIfStopped();
    for (;;) {
      UpdatePlayed();
      if (playedBytes_ >= end) break;
      if (Interrupted()) return false;
      if (stall_.Stalled(playedBytes_)) throw Stalled(0);
      if (DWORD room = Room()) Put(nullptr, room);  // silence after the music
      Sleep(5);
    }
    device_.buffer->Stop();
    playing_ = false;
    return true;
  }

  void Discard() override {
    device_.buffer->Stop();
    device_.buffer->SetCurrentPosition(0);
    Silence(0, size_);
    writeOffset_ = lastCursor_ = 0;
    writtenBytes_ = audioBytes_ = playedBytes_ = 0;
    playing_ = false;
    stall_.Restart();
  }

  bool Pause() override {
    device_.buffer->Stop();  // keeps the cursor where it is
    return true;
  }

  void Resume() override {
    if (playing_) device_.buffer->Play(0, 0, DSBPLAY_LOOPING);
    stall_.Restart();
  }

  int64_t QueuedFrames() override {
    UpdatePlayed();
    return std::max<int64_t>(0, audioBytes_ - playedBytes_) / frameBytes_;
  }

 private:
  // What the cursor has not passed, counted in what the caller handed over, which does not yet
  // include the bytes the current write has taken.
  OutputStalled Stalled(size_t takenByThisWrite) const {
    int64_t notPlayed = std::max<int64_t>(0, audioBytes_ - playedBytes_);
    return OutputStalled((notPlayed - static_cast<int64_t>(takenByThisWrite)) / frameBytes_);
  }

  // A little room is left free so that the write never overtakes the cursor.
  DWORD Room() const {
    int64_t used = writtenBytes_ - playedBytes_;
    int64_t room = static_cast<int64_t>(size_) - used - frameBytes_ * 64;
    room -= room % frameBytes_;
    return room > 0 ? static_cast<DWORD>(room) : 0;
  }

  void UpdatePlayed() {
    DWORD cursor = 0, writeCursor = 0;
    Check(device_.buffer->GetCurrentPosition(&cursor, &writeCursor), "reading the play cursor");
    playedBytes_ += (cursor + size_ - lastCursor_) % size_;
    lastCursor_ = cursor;
    if (playedBytes_ > writtenBytes_) {
      // Starved: the cursor ran past what was written. Go on writing at the cursor.
      writtenBytes_ = playedBytes_;
      writeOffset_ = cursor;
    }
  }

  // Copies `bytes` (or silence when pcm is null) at the write offset, wrapping at the end.
  void Put(const uint8_t* pcm, DWORD bytes) {
    void *first = nullptr, *second = nullptr;
    DWORD firstBytes = 0, secondBytes = 0;
    HRESULT result =
        device_.buffer->Lock(writeOffset_, bytes, &first, &firstBytes, &second, &secondBytes, 0);
    if (result == DSERR_BUFFERLOST) {
      device_.buffer->Restore();
      result =
          device_.buffer->Lock(writeOffset_, bytes, &first, &firstBytes, &second, &secondBytes, 0);
    }
    Check(result, "writing to the sound buffer");
    if (pcm) {
      std::memcpy(first, pcm, firstBytes);
      if (second) std::memcpy(second, pcm + firstBytes, secondBytes);
    } else {
      std::memset(first, 0, firstBytes);
      if (second) std::memset(second, 0, secondBytes);
    }
    device_.buffer->Unlock(first, firstBytes, second, secondBytes);
    writeOffset_ = (writeOffset_ + bytes) % size_;
    writtenBytes_ += bytes;
  }

  void Silence(DWORD offset, DWORD bytes) {
    void *first = nullptr, *second = nullptr;
    DWORD firstBytes = 0, secondBytes = 0;
    if (SUCCEEDED(
            device_.buffer->Lock(offset, bytes, &first, &firstBytes, &second, &secondBytes, 0))) {
      std::memset(first, 0, firstBytes);
      if (second) std::memset(second, 0, secondBytes);
      device_.buffer->Unlock(first, firstBytes, second, secondBytes);
    }
  }

  void StartIfStopped() {
    if (playing_) return;
    Check(device_.buffer->Play(0, 0, DSBPLAY_LOOPING), "starting the sound buffer");
    playing_ = true;
  }

  static constexpr int64_t kMixerLatencyMs = 100;

  const DWORD frameBytes_;
  const DWORD bytesPerSecond_;
  DeviceObjects device_;
  DWORD size_ = 0;
  DWORD writeOffset_ = 0;     // where the next byte goes in the ring
  DWORD lastCursor_ = 0;      // the play cursor when last looked at
  int64_t writtenBytes_ = 0;  // music and silence put into the ring, since the start
  int64_t audioBytes_ = 0;    // of which music: the end that Drain waits for
  int64_t playedBytes_ = 0;   // passed by the play cursor
  bool playing_ = false;
  StallWatch stall_;
};

}  // namespace

std::unique_ptr<Output> OpenDirectSoundOutput(const OutputSettings& settings,
                                              const PcmFormat& format) {
  return std::make_unique<DirectSoundOutput>(settings, format);
}

}  // namespace elamp
