// The native pinewink while its sound server restarts under the music (killed and started again,
// as a crash, an update or a user's restart of the desktop's sound server does): Play File and
// MusicBox both come back by themselves once the server answers, the track going on from where
// it was heard and then the repeat, or the next entry, as if nothing had happened; no box is
// shown meanwhile. Against a server of the case's own, of the environment's kind (PulseAudio or
// PipeWire's pipewire-pulse), which the program is started on.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "sound_case.h"
#include "support/heard_steps.h"
#include "support/monitor_recorder.h"
#include "support/private_sound_server.h"

namespace linux_e2e {
namespace {

using enginetest::HeardSteps;
using enginetest::MonitorRecorder;
using enginetest::PrivateSoundServer;
using namespace std::chrono_literals;

// The stepped track's seconds run 500, 600, ... Hz; a tone of 1500 Hz reads as its "second 10",
// which tells MusicBox's second entry apart.
constexpr int kSteps = 5;
constexpr int kLabels = 11;
constexpr int kNextEntry = 10;

class SoundServerRestart : public SoundCase {
 protected:
  void SetUp() override {
    SoundCase::SetUp();
    if (IsSkipped()) return;
    server_.emplace();
    ASSERT_TRUE(server_->Running()) << "the case's own sound server did not start";
    // Its pieces are made elsewhere: MusicBox plays every file of the folder.
    const std::filesystem::path pieces = ArtifactDir() / "step-pieces";
    std::filesystem::create_directories(pieces);
    ASSERT_TRUE(
        enginetest::MakeSteppedTrack(kSteps, pieces.string(), (*music_ / "a-steps.mp3").string()));
  }
  void TearDown() override {
    SoundCase::TearDown();
    server_.reset();
  }

  // An error box of the program's, up now.
  bool BoxShown() {
    for (unsigned long window : display_->FindByTitle(kApplicationTitle))
      if (display_->Pid(window) == program_->Process().Pid() && display_->Viewable(window) &&
          window != program_->Tree())
        return true;
    return false;
  }

  // What the sink heard in the recording so far.
  static HeardSteps Heard(const std::string& raw) {
    return enginetest::HearSteps(enginetest::ReadFile(raw), 44100, 2, kLabels);
  }

  // Plays until the music has gone two seconds and a half into the track, kills the server, keeps
  // it away for five seconds (no box), starts it again, and records what the sink hears then
  // until `enough` holds of it. Returns that. (Not earlier in the track: a new stream on
  // PulseAudio's null sink is heard in its monitor up to a second before the stream's latency
  // says, so the place the engine goes on from is that much behind what the monitor heard.)
  template <typename Enough>
  HeardSteps RestartUnderTheMusic(Enough&& enough) {
    const std::string before = (ArtifactDir() / "before-the-restart.raw").string();
    const std::string after = (ArtifactDir() / "after-the-restart.raw").string();
    // A run before this one left its recordings: the recorder's readiness and the waits below
    // would read those until parec has truncated them.
    std::filesystem::remove(before);
    std::filesystem::remove(after);
    HeardSteps heard;
    {
      MonitorRecorder recorder(PrivateSoundServer::kSink, before);
      EXPECT_TRUE(recorder.WaitUntilRecording());
      EXPECT_TRUE(e2e::WaitUntil([&] {
        HeardSteps so = Heard(before);
        return !so.order.empty() && so.order.back() >= 2;
      })) << "the music did not start";
      std::this_thread::sleep_for(500ms);
      server_->Kill();
      heardBefore_ = Heard(before);
    }
    bool boxWhileAway = false, boxOnceBack = false;
    const auto awayUntil = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < awayUntil) {
      boxWhileAway = boxWhileAway || BoxShown();
      std::this_thread::sleep_for(200ms);
    }
    EXPECT_FALSE(boxWhileAway) << "a box while the server was away";
    server_->Restart();
    EXPECT_TRUE(server_->Running()) << "the case's own sound server did not start again";
    MonitorRecorder recorder(PrivateSoundServer::kSink, after);
    EXPECT_TRUE(recorder.WaitUntilRecording());
    EXPECT_TRUE(e2e::WaitUntil([&] {
      boxOnceBack = boxOnceBack || BoxShown();
      heard = Heard(after);
      return enough(heard);
    })) << "the music did not come back by itself: "
        << heard.Describe();
    EXPECT_FALSE(boxOnceBack) << "a box once the server was back";
    std::cout << "[ measured ] " << PrivateSoundServer::KindName()
              << ", heard after the restart: " << heard.Describe() << "\n";
    return heard;
  }

  std::optional<PrivateSoundServer> server_;
  HeardSteps heardBefore_;  // up to the restart
};

TEST_F(SoundServerRestart, PlayFileGoesOnFromItsPlaceAndRepeats) {
  Start();
  ASSERT_NO_FATAL_FAILURE(PlayFile(*music_ / "a-steps.mp3"));
  // Back to the first second after a later one: the repeat, after the rest of the track.
  const HeardSteps heard = RestartUnderTheMusic([](const HeardSteps& so) {
    for (size_t i = 1; i < so.order.size(); ++i)
      if (so.order[i] == 0 && so.order[i - 1] > 0) return true;
    return false;
  });
  ASSERT_FALSE(heard.order.empty());
  EXPECT_GE(heard.order.front(), 1)
      << "the track began again instead of going on: " << heard.Describe()
      << "; before the restart " << heardBefore_.Describe();
  EXPECT_FALSE(BoxShown());
}

TEST_F(SoundServerRestart, MusicBoxGoesOnFromItsPlaceAndPlaysTheNextEntry) {
  e2e::MakeToneMp3(*music_ / "b-tone.mp3", 500 + 100 * kNextEntry, 1.0);
  Start();
  ASSERT_NO_FATAL_FAILURE(MusicBox(music_->Path()));
  const HeardSteps heard = RestartUnderTheMusic([](const HeardSteps& so) {
    for (int label : so.order)
      if (label == kNextEntry) return true;
    return false;
  });
  ASSERT_FALSE(heard.order.empty());
  EXPECT_GE(heard.order.front(), 1)
      << "the entry began again instead of going on: " << heard.Describe()
      << "; before the restart " << heardBefore_.Describe();
  EXPECT_NE(heard.order.front(), kNextEntry) << "the entry was left: " << heard.Describe();
  EXPECT_FALSE(BoxShown());
}

}  // namespace
}  // namespace linux_e2e
