// A device that stops taking data while a track plays: the engine notices within a few seconds,
// goes on with a new device from the place last heard, and while no device plays keeps the
// track at that place, trying again with growing pauses, until one does or the user stops it. The
// engine's player is driven directly, with stand-in entries for winmm that pass everything to the
// system's (the music reaches the sound server) until a device is told to stall: from then on it
// keeps the blocks it is given, never plays them and never marks them done, so its position stands
// still.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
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

// --- the stand-in winmm ------------------------------------------------------------------

struct StandInDevice {
  int blocksBeforeStall = -1;  // -1: never stalls
  int blocksTaken = 0;
  std::vector<uint8_t> played;  // what was passed on to the system's device
  std::vector<WAVEHDR*> kept;   // taken after the stall, never played
  int64_t lastPosition = -1;
  Clock::time_point positionMoved = Clock::now();
};

class StandInWaveOut {
 public:
  // How many blocks the n-th device opened (from 0) takes before it stalls; -1 for never.
  static void Install(std::vector<int> stallAfter) {
    std::lock_guard<std::mutex> lock(mutex_);
    system_ = &elamp::WaveOutLibrary();
    stallAfter_ = std::move(stallAfter);
    devices_.clear();
    live_.clear();
    opened_.clear();
    entries_ = *system_;
    entries_.open = Open;
    entries_.write = Write;
    entries_.reset = Reset;
    entries_.getPosition = GetPosition;
    entries_.close = Close;
    elamp::UseWaveOutEntries(&entries_);
  }
  static void Remove() { elamp::UseWaveOutEntries(nullptr); }

  static std::vector<Clock::time_point> Opened() {
    std::lock_guard<std::mutex> lock(mutex_);
    return opened_;
  }
  // Every device's played PCM, in the order they were opened.
  static std::vector<std::vector<uint8_t>> Played() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::vector<uint8_t>> all;
    for (const StandInDevice& device : devices_) all.push_back(device.played);
    return all;
  }
  // Whether every device opened has been closed again (a stalled one is closed on a thread of
  // the engine's own, perhaps after the track has ended).
  static bool AllClosed() {
    std::lock_guard<std::mutex> lock(mutex_);
    return live_.empty();
  }
  // When the first device's position last moved.
  static Clock::time_point FirstDeviceLastMoved() {
    std::lock_guard<std::mutex> lock(mutex_);
    return devices_.empty() ? Clock::now() : devices_[0].positionMoved;
  }

 private:
  // The device behind a handle that is open (a closed one's handle may come back for the next).
  static StandInDevice& Device(HWAVEOUT wave) { return devices_[live_.at(wave)]; }

  static MMRESULT WINAPI Open(LPHWAVEOUT out, UINT id, LPCWAVEFORMATEX format, DWORD_PTR callback,
                              DWORD_PTR instance, DWORD flags) {
    MMRESULT result = system_->open(out, id, format, callback, instance, flags);
    if (result != MMSYSERR_NOERROR) return result;
    std::lock_guard<std::mutex> lock(mutex_);
    const size_t index = devices_.size();
    live_[*out] = index;
    devices_.emplace_back();
    devices_[index].blocksBeforeStall =
        index < stallAfter_.size() ? stallAfter_[index] : stallAfter_.back();
    opened_.push_back(Clock::now());
    return result;
  }

  static MMRESULT WINAPI Write(HWAVEOUT wave, LPWAVEHDR header, UINT size) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      StandInDevice& device = Device(wave);
      if (device.blocksBeforeStall >= 0 && device.blocksTaken >= device.blocksBeforeStall) {
        header->dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
        device.kept.push_back(header);
        return MMSYSERR_NOERROR;
      }
      ++device.blocksTaken;
      device.played.insert(device.played.end(), header->lpData,
                           header->lpData + header->dwBufferLength);
    }
    return system_->write(wave, header, size);
  }

  static MMRESULT WINAPI Reset(HWAVEOUT wave) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      StandInDevice& device = Device(wave);
      for (WAVEHDR* header : device.kept) header->dwFlags |= WHDR_DONE;
      device.kept.clear();
    }
    return system_->reset(wave);
  }

  static MMRESULT WINAPI GetPosition(HWAVEOUT wave, LPMMTIME time, UINT size) {
    MMRESULT result = system_->getPosition(wave, time, size);
    std::lock_guard<std::mutex> lock(mutex_);
    StandInDevice& device = Device(wave);
    int64_t position = time->wType == TIME_BYTES ? time->u.cb : time->u.sample;
    if (position != device.lastPosition) {
      device.lastPosition = position;
      device.positionMoved = Clock::now();
    }
    return result;
  }

  static MMRESULT WINAPI Close(HWAVEOUT wave) {
    Reset(wave);
    {
      // Forgotten before the system's close, which may give the handle to the next device opened
      // (the engine opens the new one while the stalled one closes on another thread).
      std::lock_guard<std::mutex> lock(mutex_);
      live_.erase(wave);
    }
    return system_->close(wave);
  }

  static inline std::mutex mutex_;
  static inline const elamp::WaveOutApi* system_ = nullptr;
  static inline elamp::WaveOutApi entries_;
  static inline std::vector<int> stallAfter_;
  static inline std::vector<StandInDevice> devices_;  // in the order they were opened
  static inline std::map<HWAVEOUT, size_t> live_;
  static inline std::vector<Clock::time_point> opened_;
};

// --- the tests -----------------------------------------------------------------------------

std::string Media(const char* name) {
  const char* folder = std::getenv("PINEWINK_ENGINE_MEDIA");
  return folder ? std::string(folder) + "/" + name : std::string();
}

bool WaitForMode(elamp::EnginePlayer& player, int32_t mode, std::chrono::milliseconds deadline) {
  auto until = Clock::now() + deadline;
  while (Clock::now() < until) {
    if (player.Mode() == mode) return true;
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

class StallingWaveOut : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("PINEWINK_NULL_SINK"))
      GTEST_SKIP() << "no sound server: run inside scripts/with-testenv";
    if (!std::getenv("PINEWINK_ENGINE_MEDIA")) GTEST_SKIP() << "PINEWINK_ENGINE_MEDIA is not set";
  }
  // A stalled device may still be closing: it is waited for, so that it neither calls into the next
  // case's stand-in nor outlives the program's statics.
  void TearDown() override {
    auto until = Clock::now() + 10s;
    while (!StandInWaveOut::AllClosed() && Clock::now() < until) std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(StandInWaveOut::AllClosed()) << "a device was never closed";
    StandInWaveOut::Remove();
  }

  void Start(elamp::EnginePlayer& player) {
    player.SetInputName(Media("tone.mp3"));
    player.Open();
    player.InitStream();
    player.Play();
  }
};

// The stall is noticed within 3 s of the position's last move, the new device takes over where
// the old one was heard, and no sample is played twice or left out.
TEST_F(StallingWaveOut, IsReplacedAndTheTrackGoesOnFromWhereItWasHeard) {
  StandInWaveOut::Install({6, -1});  // the first device stalls after 6 blocks (half a second)
  elamp::EnginePlayer player;
  Start(player);
  ASSERT_TRUE(WaitForMode(player, ES_MODE_ENDED, 15s));
  EXPECT_EQ(player.LastError(), ES_ERR_NONE);

  std::vector<Clock::time_point> opened = StandInWaveOut::Opened();
  ASSERT_EQ(opened.size(), 2u) << "one new device";
  double noticedMs =
      std::chrono::duration<double, std::milli>(opened[1] - StandInWaveOut::FirstDeviceLastMoved())
          .count();
  std::cout << "[ measured ] the stall noticed " << noticedMs << " ms after the position stopped\n";
  EXPECT_LT(noticedMs, 3000);

  std::vector<std::vector<uint8_t>> played = StandInWaveOut::Played();
  WavData reference = ReadWav(Media("tone.ref.wav"));
  ASSERT_TRUE(reference.valid);
  std::vector<uint8_t> heard = played[0];
  heard.insert(heard.end(), played[1].begin(), played[1].end());
  EXPECT_EQ(played[0].size(), 6u * 16384) << "the first device's six blocks";
  EXPECT_EQ(heard.size(), reference.pcm.size()) << "nothing played twice, nothing left out";
  EXPECT_TRUE(std::equal(played[0].begin(), played[0].end(), reference.pcm.begin()));
  EXPECT_LE(LargestSampleDifference(heard, reference.pcm), 4) << "the track, in order";

  player.InitStream();  // no failure is waiting to be reported
}

// Waits until `count` devices have been opened.
bool WaitForDevices(size_t count, std::chrono::milliseconds deadline) {
  auto until = Clock::now() + deadline;
  while (Clock::now() < until) {
    if (StandInWaveOut::Opened().size() >= count) return true;
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

// While the new devices do no better (they play nothing), the track keeps its place: it goes
// on playing as far as the caller can tell, its position stands, and devices are tried again
// with growing pauses. One that plays at last takes the track on from that place.
TEST_F(StallingWaveOut, ThatStaysAwayKeepsTheTracksPlaceUntilADevicePlaysAgain) {
  // The first stalls after 4 blocks, the next two take none, the fourth plays.
  StandInWaveOut::Install({4, 0, 0, -1});
  elamp::EnginePlayer player;
  Start(player);
  ASSERT_TRUE(WaitForDevices(3, 15s));
  EXPECT_EQ(player.Mode(), ES_MODE_PLAYING) << "the track ended while no device played";
  const int32_t place = player.PositionMs();
  std::this_thread::sleep_for(500ms);
  EXPECT_LE(player.PositionMs() - place, 20) << "the position moved on without a device";
  ASSERT_TRUE(WaitForMode(player, ES_MODE_ENDED, 30s));
  EXPECT_EQ(player.LastError(), ES_ERR_NONE);

  std::vector<Clock::time_point> opened = StandInWaveOut::Opened();
  ASSERT_EQ(opened.size(), 4u);
  EXPECT_GT(opened[3] - opened[2], opened[2] - opened[1]) << "the pauses between tries grow";
  std::vector<std::vector<uint8_t>> played = StandInWaveOut::Played();
  WavData reference = ReadWav(Media("tone.ref.wav"));
  ASSERT_TRUE(reference.valid);
  std::vector<uint8_t> heard = played[0];
  heard.insert(heard.end(), played[3].begin(), played[3].end());
  EXPECT_EQ(heard.size(), reference.pcm.size()) << "nothing played twice, nothing left out";
  EXPECT_LE(LargestSampleDifference(heard, reference.pcm), 4) << "the track, in order";
  EXPECT_NO_THROW(player.InitStream()) << "no failure is waiting to be reported";
}

// A stop and a close are taken at once while no device plays, and are no failure.
TEST_F(StallingWaveOut, StopAndCloseStayPromptWhileNoDevicePlays) {
  StandInWaveOut::Install({4, 0});  // the first stalls after 4 blocks, every later one at once
  elamp::EnginePlayer player;
  Start(player);
  ASSERT_TRUE(WaitForDevices(3, 15s));
  EXPECT_EQ(player.Mode(), ES_MODE_PLAYING);
  auto timed = [](auto&& entry) {
    auto started = Clock::now();
    entry();
    return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  };
  EXPECT_LT(timed([&] { player.Stop(); }), 1000);
  EXPECT_EQ(player.Mode(), ES_MODE_STOPPED);
  EXPECT_EQ(player.LastError(), ES_ERR_NONE);
  EXPECT_LT(timed([&] { player.Close(); }), 1000);
  EXPECT_EQ(player.Mode(), ES_MODE_CLOSED);
}

}  // namespace
}  // namespace enginetest
