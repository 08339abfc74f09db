// DirectSound's play cursor stops while a track plays: the engine notices within a few seconds,
// goes on with a new device from the place last heard, and while no device plays keeps the
// track at that place until one does. Stand-in DirectSound objects pass everything to the system's
// until the cursor of a device's buffer is told to stop: then the system's buffer is stopped and
// the cursor reported stays where it was. Each stand-in buffer keeps a copy of what was put into it
// and notes the bytes its cursor passes: what that device played.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine_error.h"
#include "engine/engine_player.h"
#include "engine/windows_audio_api.h"
#include "files.h"
#include "pcm_compare.h"

namespace enginetest {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Devices {
  std::mutex lock;
  std::vector<int64_t> stopAfterBytes;  // per device made, from 0; -1 never; the last repeats
  std::vector<Clock::time_point> made;
  std::vector<Clock::time_point> stopped;    // when a device's cursor stopped, if it did
  std::vector<std::vector<uint8_t>> played;  // per device, the bytes its cursor passed
};
Devices devices;

class StandInBuffer final : public IDirectSoundBuffer {
 public:
  StandInBuffer(IDirectSoundBuffer* system, size_t device, int64_t stopAfter)
      : system_(system), device_(device), stopAfter_(stopAfter) {
    DSBCAPS caps{};
    caps.dwSize = sizeof caps;
    system_->GetCaps(&caps);
    size_ = caps.dwBufferBytes;
    copy_.assign(size_, 0);
  }

  STDMETHOD_(HRESULT, QueryInterface)(REFIID riid, void** out) override {
    return system_->QueryInterface(riid, out);
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++references_; }
  STDMETHOD_(ULONG, Release)() override {
    ULONG left = --references_;
    if (left == 0) {
      system_->Release();
      delete this;
    }
    return left;
  }
  STDMETHOD(GetCaps)(LPDSBCAPS caps) override { return system_->GetCaps(caps); }
  STDMETHOD(GetCurrentPosition)(LPDWORD play, LPDWORD write) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!stopped_) {
      DWORD cursor = 0, writeCursor = 0;
      HRESULT result = system_->GetCurrentPosition(&cursor, &writeCursor);
      if (FAILED(result)) return result;
      DWORD moved = (cursor + size_ - cursor_) % size_;
      NotePlayed(cursor_, moved);
      passed_ += moved;
      cursor_ = cursor;
      writeCursor_ = writeCursor;
      if (stopAfter_ >= 0 && passed_ >= stopAfter_) {
        stopped_ = true;
        system_->Stop();
        std::lock_guard<std::mutex> all(devices.lock);
        devices.stopped[device_] = Clock::now();
      }
    }
    if (play) *play = cursor_;
    if (write) *write = writeCursor_;
    return DS_OK;
  }
  STDMETHOD(GetFormat)(LPWAVEFORMATEX f, DWORD n, LPDWORD w) override {
    return system_->GetFormat(f, n, w);
  }
  STDMETHOD(GetVolume)(LPLONG v) override { return system_->GetVolume(v); }
  STDMETHOD(GetPan)(LPLONG p) override { return system_->GetPan(p); }
  STDMETHOD(GetFrequency)(LPDWORD f) override { return system_->GetFrequency(f); }
  STDMETHOD(GetStatus)(LPDWORD s) override { return system_->GetStatus(s); }
  STDMETHOD(Initialize)(LPDIRECTSOUND d, LPCDSBUFFERDESC desc) override {
    return system_->Initialize(d, desc);
  }
  STDMETHOD(Lock)
  (DWORD offset, DWORD bytes, LPVOID* p1, LPDWORD b1, LPVOID* p2, LPDWORD b2,
   DWORD flags) override {
    HRESULT result = system_->Lock(offset, bytes, p1, b1, p2, b2, flags);
    std::lock_guard<std::mutex> lock(mutex_);
    lockedAt_ = offset;
    return result;
  }
  STDMETHOD(Play)(DWORD r1, DWORD r2, DWORD flags) override {
    std::lock_guard<std::mutex> lock(mutex_);
    return stopped_ ? DS_OK : system_->Play(r1, r2, flags);
  }
  STDMETHOD(SetCurrentPosition)(DWORD position) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!stopped_) cursor_ = position;
    return stopped_ ? DS_OK : system_->SetCurrentPosition(position);
  }
  STDMETHOD(SetFormat)(LPCWAVEFORMATEX f) override { return system_->SetFormat(f); }
  STDMETHOD(SetVolume)(LONG v) override { return system_->SetVolume(v); }
  STDMETHOD(SetPan)(LONG p) override { return system_->SetPan(p); }
  STDMETHOD(SetFrequency)(DWORD f) override { return system_->SetFrequency(f); }
  STDMETHOD(Stop)() override { return system_->Stop(); }
  STDMETHOD(Unlock)(LPVOID p1, DWORD b1, LPVOID p2, DWORD b2) override {
    {
      // The engine locks from an offset and wraps to the start of the ring.
      std::lock_guard<std::mutex> lock(mutex_);
      CopyIn(lockedAt_, p1, b1);
      CopyIn(0, p2, b2);
    }
    return system_->Unlock(p1, b1, p2, b2);
  }
  STDMETHOD(Restore)() override { return system_->Restore(); }

 private:
  void CopyIn(DWORD offset, const void* from, DWORD bytes) {
    if (!from || offset + bytes > size_) return;
    std::memcpy(copy_.data() + offset, from, bytes);
  }
  // The cursor moved `bytes` on from `from`, wrapping at the end of the ring.
  void NotePlayed(DWORD from, DWORD bytes) {
    std::lock_guard<std::mutex> all(devices.lock);
    std::vector<uint8_t>& played = devices.played[device_];
    for (DWORD i = 0; i < bytes; ++i) played.push_back(copy_[(from + i) % size_]);
  }

  IDirectSoundBuffer* system_;
  const size_t device_;
  const int64_t stopAfter_;
  ULONG references_ = 1;
  DWORD size_ = 1;
  std::vector<uint8_t> copy_;  // what the ring holds
  DWORD lockedAt_ = 0;
  std::mutex mutex_;
  DWORD cursor_ = 0, writeCursor_ = 0;
  int64_t passed_ = 0;
  bool stopped_ = false;
};

class StandInSound final : public IDirectSound8 {
 public:
  StandInSound(IDirectSound8* system, size_t device, int64_t stopAfter)
      : system_(system), device_(device), stopAfter_(stopAfter) {}

  STDMETHOD_(HRESULT, QueryInterface)(REFIID riid, void** out) override {
    return system_->QueryInterface(riid, out);
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++references_; }
  STDMETHOD_(ULONG, Release)() override {
    ULONG left = --references_;
    if (left == 0) {
      system_->Release();
      delete this;
    }
    return left;
  }
  STDMETHOD(CreateSoundBuffer)
  (LPCDSBUFFERDESC desc, LPLPDIRECTSOUNDBUFFER out, IUnknown* outer) override {
    IDirectSoundBuffer* made = nullptr;
    HRESULT result = system_->CreateSoundBuffer(desc, &made, outer);
    if (FAILED(result)) return result;
    *out = new StandInBuffer(made, device_, stopAfter_);
    return result;
  }
  STDMETHOD(GetCaps)(LPDSCAPS caps) override { return system_->GetCaps(caps); }
  STDMETHOD(DuplicateSoundBuffer)(LPDIRECTSOUNDBUFFER, LPLPDIRECTSOUNDBUFFER) override {
    return DSERR_UNSUPPORTED;
  }
  STDMETHOD(SetCooperativeLevel)(HWND window, DWORD level) override {
    return system_->SetCooperativeLevel(window, level);
  }
  STDMETHOD(Compact)() override { return system_->Compact(); }
  STDMETHOD(GetSpeakerConfig)(LPDWORD c) override { return system_->GetSpeakerConfig(c); }
  STDMETHOD(SetSpeakerConfig)(DWORD c) override { return system_->SetSpeakerConfig(c); }
  STDMETHOD(Initialize)(LPCGUID guid) override { return system_->Initialize(guid); }
  STDMETHOD(VerifyCertification)(LPDWORD c) override { return system_->VerifyCertification(c); }

 private:
  IDirectSound8* system_;
  const size_t device_;
  const int64_t stopAfter_;
  ULONG references_ = 1;
};

const elamp::DirectSoundApi* systemDirectSound = nullptr;
elamp::DirectSoundApi standInEntries;

HRESULT WINAPI CreateStandIn(LPCGUID guid, LPDIRECTSOUND8* out, LPUNKNOWN outer) {
  IDirectSound8* made = nullptr;
  HRESULT result = systemDirectSound->create(guid, &made, outer);
  if (FAILED(result)) return result;
  std::lock_guard<std::mutex> lock(devices.lock);
  const size_t index = devices.made.size();
  devices.made.push_back(Clock::now());
  devices.stopped.emplace_back();
  devices.played.emplace_back();
  int64_t stopAfter = index < devices.stopAfterBytes.size() ? devices.stopAfterBytes[index]
                                                            : devices.stopAfterBytes.back();
  *out = new StandInSound(made, index, stopAfter);
  return result;
}

void InstallStandIn(std::vector<int64_t> stopAfterBytes) {
  systemDirectSound = &elamp::DirectSoundLibrary();
  standInEntries = *systemDirectSound;
  standInEntries.create = CreateStandIn;
  std::lock_guard<std::mutex> lock(devices.lock);
  devices.stopAfterBytes = std::move(stopAfterBytes);
  devices.made.clear();
  devices.stopped.clear();
  devices.played.clear();
  elamp::UseDirectSoundEntries(&standInEntries);
}

std::string Media(const char* name) {
  const char* folder = std::getenv("PINEWINK_ENGINE_MEDIA");
  return folder ? std::string(folder) + "/" + name : std::string();
}

class StallingDirectSound : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("PINEWINK_NULL_SINK"))
      GTEST_SKIP() << "no sound server: run inside scripts/with-testenv";
    if (!std::getenv("PINEWINK_ENGINE_MEDIA")) GTEST_SKIP() << "PINEWINK_ENGINE_MEDIA is not set";
  }
  void TearDown() override { elamp::UseDirectSoundEntries(nullptr); }

  // Plays the 2 s tone to its end or for `atMost`, noting the positions reported on the way.
  bool PlayToTheEnd(elamp::EnginePlayer& player, std::vector<int32_t>* positions,
                    std::chrono::seconds atMost = 15s) {
    player.SetOutputMode(ES_OUTPUT_DIRECTSOUND);
    player.SetInputName(Media("tone.mp3"));
    player.Open();
    player.InitStream();
    player.Play();
    auto until = Clock::now() + atMost;
    while (Clock::now() < until) {
      if (player.Mode() == ES_MODE_ENDED) return true;
      positions->push_back(player.PositionMs());
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }
};

TEST_F(StallingDirectSound, IsReplacedAndTheTrackGoesOnFromWhereItWasHeard) {
  InstallStandIn({44100 * 4 / 2, -1});  // the first device's cursor stops after half a second
  elamp::EnginePlayer player;
  std::vector<int32_t> positions;
  ASSERT_TRUE(PlayToTheEnd(player, &positions));
  EXPECT_EQ(player.LastError(), ES_ERR_NONE);

  std::lock_guard<std::mutex> lock(devices.lock);
  ASSERT_EQ(devices.made.size(), 2u) << "one new device";
  double noticedMs =
      std::chrono::duration<double, std::milli>(devices.made[1] - devices.stopped[0]).count();
  std::cout << "[ measured ] the stopped cursor noticed after " << noticedMs << " ms\n";
  EXPECT_LT(noticedMs, 3000);
  // The place heard goes on from where the first device stopped: never back, and the stretch
  // it held is not skipped either (it plays on the new device).
  int32_t highest = 0;
  for (int32_t ms : positions) {
    EXPECT_GE(ms, highest - 20) << "the position went back: played twice";
    highest = std::max(highest, ms);
  }
  EXPECT_NEAR(player.PositionMs(), 2000, 20);

  // What the two devices played, one after the other, is the track: the new device's cursor
  // goes on past the music's end through the silence that follows it.
  WavData reference = ReadWav(Media("tone.ref.wav"));
  ASSERT_TRUE(reference.valid);
  std::vector<uint8_t> heard = devices.played[0];
  heard.insert(heard.end(), devices.played[1].begin(), devices.played[1].end());
  ASSERT_GE(heard.size(), reference.pcm.size()) << "part of the track left out";
  EXPECT_TRUE(
      std::equal(devices.played[0].begin(), devices.played[0].end(), reference.pcm.begin()));
  EXPECT_LE(LargestSampleDifference(heard, reference.pcm), 4)
      << "the track, in order: nothing played twice, nothing left out";
  EXPECT_TRUE(SilentFrom(heard, reference.pcm.size())) << "nothing after the track's end";
}

// The next two devices' cursors stop at once: the track waits at its place (the position never
// goes back, and stands while no device plays), and the fourth device plays it on from there.
TEST_F(StallingDirectSound, ThatStaysAwayKeepsTheTracksPlaceUntilADevicePlaysAgain) {
  InstallStandIn({44100 * 4 / 4, 0, 0, -1});
  elamp::EnginePlayer player;
  std::vector<int32_t> positions;
  ASSERT_TRUE(PlayToTheEnd(player, &positions, 30s)) << "the track never ends";
  EXPECT_EQ(player.LastError(), ES_ERR_NONE);
  std::lock_guard<std::mutex> lock(devices.lock);
  ASSERT_EQ(devices.made.size(), 4u);
  int32_t highest = 0;
  for (int32_t ms : positions) {
    EXPECT_GE(ms, highest - 20) << "the position went back: played twice";
    highest = std::max(highest, ms);
  }
  WavData reference = ReadWav(Media("tone.ref.wav"));
  ASSERT_TRUE(reference.valid);
  std::vector<uint8_t> heard = devices.played[0];
  heard.insert(heard.end(), devices.played[3].begin(), devices.played[3].end());
  ASSERT_GE(heard.size(), reference.pcm.size()) << "part of the track left out";
  EXPECT_LE(LargestSampleDifference(heard, reference.pcm), 4)
      << "the track, in order: nothing played twice, nothing left out";
  EXPECT_NO_THROW(player.InitStream()) << "no failure is waiting to be reported";
}

// A stop is taken at once while no device plays, and is no failure.
TEST_F(StallingDirectSound, StopStaysPromptWhileNoDevicePlays) {
  InstallStandIn(
      {44100 * 4 / 4, 0});  // the first stops after a quarter second, every later one at once
  elamp::EnginePlayer player;
  player.SetOutputMode(ES_OUTPUT_DIRECTSOUND);
  player.SetInputName(Media("tone.mp3"));
  player.Open();
  player.InitStream();
  player.Play();
  auto until = Clock::now() + 15s;
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(devices.lock);
      if (devices.made.size() >= 3) break;
    }
    ASSERT_LT(Clock::now(), until) << "no new devices were tried";
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(player.Mode(), ES_MODE_PLAYING);
  auto started = Clock::now();
  player.Stop();
  const double stopMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  EXPECT_LT(stopMs, 1000);
  EXPECT_EQ(player.Mode(), ES_MODE_STOPPED);
  EXPECT_EQ(player.LastError(), ES_ERR_NONE);
}

}  // namespace
}  // namespace enginetest
