// A playlist of many one-second files looped through a thousand track changes, with the real
// engine decoding into its null output (unpaced), in virtual time for the program's timers.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ProgramFixture.h"
#include "forms/Timer.h"
#include "player/ElSounds.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 200;
constexpr int kTrackChanges = 1000;
constexpr uint8_t kModePlayedToEnd = 3;

int Shell(const std::string& command) { return std::system(command.c_str()); }

int ThreadCount() {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/task")) ++n;
  return n;
}

class PlaylistSoak : public ProgramFixture {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("pinewink-soak-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path wav = folder / "tone.wav", mp3 = folder / "tone.mp3";
    if (Shell("sox -n -r 44100 -c 2 '" + wav.string() + "' synth 1 sine 440 2>/dev/null") != 0 ||
        Shell("lame --quiet '" + wav.string() + "' '" + mp3.string() + "'") != 0)
      GTEST_SKIP() << "needs sox and lame";
    fs::remove(wav);
    for (int i = 0; i < kFiles; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "%03d.mp3", i);
      fs::copy_file(mp3, folder / name);
    }
    fs::remove(mp3);
  }
  void TearDown() override { fs::remove_all(folder); }

  // Real time for the engine's thread: waits until the entry that plays has been decoded out.
  bool WaitForEnd() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Form1->Player->GetPlayerMode() != kModePlayedToEnd) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  fs::path folder;
};

TEST_F(PlaylistSoak, AThousandTrackChangesLeaveNothingBehind) {
  Start();
  ASSERT_TRUE(sim.errorBoxes.empty()) << "the real engine beside the test did not load";
  // The null output decodes as fast as it can, so the loop is bound by the decoder.
  Form1->Player->SetOutputMode(elsounds::omFile);
  Form1->Player->SetOutputName("/dev/null");
  // Counted before anything plays: whether the playing entry's thread is still there at a given
  // moment depends on how fast the machine decodes, so each count allows for that one thread.
  const int threadsAtStart = ThreadCount();
  const int threadsWhilePlaying = threadsAtStart + 1;
  sim.ScriptFolderDialog(folder.wstring());
  ChooseMenu(L"MusicBox");
  ASSERT_EQ(TrackCount, kFiles);
  for (int change = 1; change <= kTrackChanges; ++change) {
    ASSERT_TRUE(WaitForEnd()) << "track change " << change;
    sim.Advance(500);  // the playlist's tick starts the next entry
    ASSERT_EQ(TrackIndex, change % kFiles + 1) << "change " << change;
    if (change % 100 == 0) {
      EXPECT_LE(ThreadCount(), threadsWhilePlaying) << "change " << change;
    }
  }
  EXPECT_TRUE(sim.errorBoxes.empty());
  EXPECT_EQ(TrackIndex, kTrackChanges % kFiles + 1);
  ChooseMenu(L"Exit");
  Exit();  // the engine is released with the window: the sanitizers see everything freed
}

}  // namespace
