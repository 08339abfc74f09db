// The native pinewink driven as a desktop's media keys and media box drive it, through the
// session bus (a private one per case) with playerctl, and heard in the null sink's monitor:
// what the bus shows of the music, play-pause, seek, next and previous, stop and open; and
// the program without any session bus, playing as before and saying nothing of it.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "harness/scoped_environment.h"
#include "session_bus.h"

namespace linux_e2e {
namespace {

// Two seconds at 440 Hz and then two at 660 Hz: where the music goes on after a pause or a
// seek is heard in which pitch it goes on with, and for how long.
void MakeTwoStepMp3(const e2e::ScratchFolder& folder, const std::string& name) {
  // The steps are joined as WAV and encoded once, so the tone changes at 2 s without the padding
  // that two separately encoded MP3s would bring between them.
  e2e::MakeToneWav(folder / "low.wav", 440, 2.0);
  e2e::MakeToneWav(folder / "high.wav", 660, 2.0);
  // Given several inputs, sox writes them one after the other: 2.0 + 2.0 gives a 4 s file.
  ASSERT_TRUE(e2e::Run({"sox", (folder / "low.wav").string(), (folder / "high.wav").string(),
                        (folder / "steps.wav").string()})
                  .Succeeded());
  ASSERT_TRUE(
      e2e::Run({"lame", "--quiet", (folder / "steps.wav").string(), (folder / name).string()})
          .Succeeded());
}

// The cases share one pattern: the recorder, and the bus monitor where signals matter, are up
// before the music is opened, so its first tone and first signal are not missed.
class MediaControlsOnTheBus : public SessionBusCase {
 protected:
  // Started, once its player is on the bus.
  NativePinewink& StartOnBus() {
    NativePinewink& program = Start();
    // An EXPECT, because gtest's ASSERT macros return without a value and this method has to
    // return the program.
    EXPECT_EQ(WaitForPlayerctl({"status"}, "Stopped"), "Stopped")
        << "the player did not come on the bus";
    return program;
  }
  // Waits until the recording has gone on this much past now.
  void RecordFor(e2e::SinkRecorder& recorder, double seconds) {
    // Time is counted in the recording, not by the clock: from 3.2 s, a call with 1.5 returns once
    // 4.7 s are recorded. A later measurement up to there therefore has its samples.
    const double from = recorder.SoFar().Seconds();
    ASSERT_TRUE(e2e::WaitUntil([&] { return recorder.SoFar().Seconds() >= from + seconds; }))
        << "the sink recording stalled";
  }
};

TEST_F(MediaControlsOnTheBus, PlayFileAndStopMusicFromTheMenuAreSeenOnTheBus) {
  const std::filesystem::path file = *music_ / "Tone one.mp3";
  e2e::MakeToneMp3(file, 880, 1.0);
  e2e::SinkRecorder recorder(std::getenv("PINEWINK_NULL_SINK"), ArtifactDir() / "sink.raw");
  StartOnBus();
  const BusMonitor monitor;
  ASSERT_TRUE(monitor.WaitForLine({"is owned by"})) << "the monitor did not start";

  PlayFile(file);
  // Waiting for sound first means the status and metadata below are asked of music that really
  // plays.
  ASSERT_FALSE(WaitForTones(recorder, 1).empty()) << "nothing played";
  EXPECT_TRUE(monitor.WaitForLine({"PropertiesChanged", "'PlaybackStatus': <'Playing'>"}))
      << monitor.Text();
  EXPECT_EQ(Playerctl({"status"}), "Playing");
  EXPECT_EQ(Playerctl({"loop"}), "Track");
  EXPECT_EQ(Playerctl({"metadata", "xesam:url"}), FileUri(file));
  EXPECT_EQ(Playerctl({"metadata", "xesam:title"}), "Tone one");
  const std::string length = Playerctl({"metadata", "mpris:length"});
  // The bus gives the length in microseconds, so 1 s is 1000000. The 30 ms of tolerance are there
  // because an MP3 holds whole frames and comes out slightly longer than its source.
  EXPECT_NEAR(std::atoll(length.c_str()), 1000000, 30000) << length;
  // The repeat plays the same file again: nothing the bus shows changes.
  const std::streamoff beforeRepeats = monitor.End();
  // With 3 tones heard so far the wait is for 5, so the file has started over while the monitor
  // was listening.
  const size_t heard = e2e::HeardTones(recorder.SoFar()).size();
  ASSERT_GE(WaitForTones(recorder, heard + 2).size(), heard + 2) << "the file did not repeat";
  EXPECT_EQ(monitor.CountLines("PropertiesChanged", beforeRepeats), 0) << monitor.Text();

  // The search for 'Stopped' begins at this mark, so that an earlier announcement cannot pass for
  // this one.
  const std::streamoff beforeStop = monitor.End();
  StopMusic(recorder);
  EXPECT_TRUE(
      monitor.WaitForLine({"PropertiesChanged", "'PlaybackStatus': <'Stopped'>"}, beforeStop))
      << monitor.Text();
  EXPECT_EQ(Playerctl({"status"}), "Stopped");
  EXPECT_EQ(Playerctl({"loop"}), "None");
}

// The pause has to fall within the low step. It then splits 440 Hz into two tones, and their
// lengths show whether any music was lost or played twice.
TEST_F(MediaControlsOnTheBus, PlayPauseTwiceIsSilenceAndThenTheMusicFromWhereItPaused) {
  MakeTwoStepMp3(*music_, "steps.mp3");
  e2e::SinkRecorder recorder(std::getenv("PINEWINK_NULL_SINK"), ArtifactDir() / "sink.raw");
  StartOnBus();
  ASSERT_EQ(Playerctl({"open", FileUri(*music_ / "steps.mp3")}), "");
  ASSERT_FALSE(WaitForTones(recorder, 1, 0.8).empty()) << "nothing played";

  ASSERT_EQ(Playerctl({"play-pause"}), "");
  EXPECT_EQ(Playerctl({"status"}), "Paused");
  // Kept as text and compared exactly, so even a microsecond's move during the pause would show.
  const std::string pausedAt = Playerctl({"position"});
  RecordFor(recorder, 1.5);
  EXPECT_EQ(Playerctl({"position"}), pausedAt) << "the place moved while paused";
  ASSERT_EQ(Playerctl({"play-pause"}), "");
  EXPECT_EQ(Playerctl({"status"}), "Playing");

  // Paused at 0.9 s, for example, the recording holds 440 Hz for 0.9 s, the silence, 440 Hz for
  // 1.1 s and then 660 Hz.
  const std::vector<e2e::HeardTone> tones = WaitForTones(recorder, 3, 1.5);
  SCOPED_TRACE("heard: " + e2e::Describe(tones) + "; paused at " + pausedAt + " s");
  ASSERT_GE(tones.size(), 3u);
  EXPECT_TRUE(e2e::SamePitch(tones[0].frequency, 440));
  EXPECT_TRUE(e2e::SamePitch(tones[1].frequency, 440)) << "the low step goes on";
  EXPECT_TRUE(e2e::SamePitch(tones[2].frequency, 660));
  // A little under the 1.5 s recorded during the pause, as sound already queued may still come out
  // after the command is answered.
  EXPECT_GE(tones[1].start - tones[0].end, 1.3) << "silence while paused";
  // The sum does not depend on where the pause fell: 0.9 + 1.1 is 2.0. Skipped music would make it
  // shorter, repeated music longer.
  EXPECT_NEAR(tones[0].Duration() + tones[1].Duration(), 2.0, 0.15)
      << "the low step is heard once, whole, across the pause";
  EXPECT_NEAR(std::atof(pausedAt.c_str()), tones[0].Duration(), 0.2);
}

TEST_F(MediaControlsOnTheBus, ASeekWhilePausedIsAnnouncedAndHeardFromThePlaceGiven) {
  MakeTwoStepMp3(*music_, "steps.mp3");
  e2e::SinkRecorder recorder(std::getenv("PINEWINK_NULL_SINK"), ArtifactDir() / "sink.raw");
  StartOnBus();
  const BusMonitor monitor;
  ASSERT_TRUE(monitor.WaitForLine({"is owned by"})) << "the monitor did not start";
  ASSERT_EQ(Playerctl({"open", FileUri(*music_ / "steps.mp3")}), "");
  ASSERT_FALSE(WaitForTones(recorder, 1, 0.5).empty()) << "nothing played";
  ASSERT_EQ(Playerctl({"pause"}), "");
  // The seek must meet a player that is already paused, or the exact position checked below would
  // have moved on.
  ASSERT_EQ(WaitForPlayerctl({"status"}, "Paused"), "Paused");

  ASSERT_EQ(Playerctl({"position", "3"}), "");
  // playerctl takes seconds and the signal carries microseconds: 3 becomes 3000000.
  EXPECT_TRUE(monitor.WaitForLine({"Seeked", "3000000"})) << monitor.Text();
  EXPECT_EQ(Playerctl({"position"}), "3.000000");
  ASSERT_EQ(Playerctl({"play"}), "");

  // The first tone is the low step before the pause. The second is what follows the seek, from 3 s
  // to the file's end at 4 s.
  const std::vector<e2e::HeardTone> tones = WaitForTones(recorder, 3, 0.3);
  SCOPED_TRACE("heard: " + e2e::Describe(tones));
  ASSERT_GE(tones.size(), 3u);
  EXPECT_TRUE(e2e::SamePitch(tones[1].frequency, 660)) << "the high step, from 3 s";
  EXPECT_NEAR(tones[1].Duration(), 1.0, 0.15) << "its last second";
  EXPECT_TRUE(e2e::SamePitch(tones[2].frequency, 440)) << "then the repeat from the start";
}

TEST_F(MediaControlsOnTheBus, NextAndPreviousMoveThroughTheFolder) {
  e2e::MakeToneMp3(*music_ / "a.mp3", 440, 3.0);
  e2e::MakeToneMp3(*music_ / "b.mp3", 660, 3.0);
  e2e::MakeToneMp3(*music_ / "c.mp3", 880, 3.0);
  e2e::SinkRecorder recorder(std::getenv("PINEWINK_NULL_SINK"), ArtifactDir() / "sink.raw");
  StartOnBus();
  ASSERT_NO_FATAL_FAILURE(MusicBox(music_->Path()));
  ASSERT_FALSE(WaitForTones(recorder, 1, 0.5).empty()) << "nothing played";
  EXPECT_EQ(Playerctl({"loop"}), "Playlist");

  ASSERT_EQ(Playerctl({"next"}), "");
  EXPECT_EQ(WaitForPlayerctl({"metadata", "xesam:title"}, "b"), "b");
  // Each move waits until the new track is heard; a track left too soon would be missing from the
  // recording, and the list of pitches below would shift.
  ASSERT_GE(WaitForTones(recorder, 2, 0.5).size(), 2u);
  ASSERT_EQ(Playerctl({"previous"}), "");
  ASSERT_GE(WaitForTones(recorder, 3, 0.5).size(), 3u);
  ASSERT_EQ(Playerctl({"previous"}), "");  // before the first: the last
  ASSERT_GE(WaitForTones(recorder, 4, 0.5).size(), 4u);
  ASSERT_EQ(Playerctl({"stop"}), "");

  const std::vector<e2e::HeardTone> tones = e2e::HeardTones(recorder.Stop());
  SCOPED_TRACE("heard: " + e2e::Describe(tones));
  ASSERT_GE(tones.size(), 4u);
  // The order is a, b, back to a, then round to c. Neighbours differ in pitch, so each change
  // starts a new tone.
  const double expected[] = {440, 660, 440, 880};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(e2e::SamePitch(tones[i].frequency, expected[i])) << "tone " << i;
  }
  // Each file lasts 3 s, so a tone under 2.5 s was cut by the command and did not run out by
  // itself. The fourth, ended by the stop, is left out.
  for (size_t i = 0; i < 3; ++i) EXPECT_LT(tones[i].Duration(), 2.5) << "tone " << i << " cut";
}

TEST_F(MediaControlsOnTheBus, StopIsStopMusicAndOpenPlaysTheFileGiven) {
  e2e::MakeToneMp3(*music_ / "high.mp3", 880, 1.0);
  e2e::MakeToneMp3(*music_ / "low Ü.mp3", 440, 1.0);
  e2e::SinkRecorder recorder(std::getenv("PINEWINK_NULL_SINK"), ArtifactDir() / "sink.raw");
  StartOnBus();
  ASSERT_EQ(Playerctl({"open", FileUri(*music_ / "high.mp3")}), "");
  ASSERT_GE(WaitForTones(recorder, 2).size(), 2u) << "the file did not repeat";

  // Taken before the command is sent, so the limits below are counted from a moment when the music
  // still played.
  const double stopAt = recorder.SoFar().Seconds();
  ASSERT_EQ(Playerctl({"stop"}), "");
  EXPECT_EQ(Playerctl({"status"}), "Stopped");
  // Longer than two plays of the 1 s file, so a repeat that outlived the stop would be in the
  // recording.
  RecordFor(recorder, 2.5);
  std::vector<e2e::HeardTone> tones = e2e::HeardTones(recorder.SoFar());
  ASSERT_FALSE(tones.empty());
  EXPECT_LE(tones.back().end, stopAt + 0.3) << "heard: " << e2e::Describe(tones);
  // A restart that broke off within the 0.3 s allowed above would pass that check, but its start
  // would lie after the stop.
  EXPECT_LT(tones.back().start, stopAt) << "a restart followed the stop";

  const size_t heard = tones.size();
  ASSERT_EQ(Playerctl({"open", FileUri(*music_ / "low Ü.mp3")}), "");
  tones = WaitForTones(recorder, heard + 1);
  ASSERT_GT(tones.size(), heard) << "the file opened was not heard";
  // Indexes count from 0, so with 2 tones heard before, tones[2] is the first of the newly opened
  // file.
  EXPECT_TRUE(e2e::SamePitch(tones[heard].frequency, 440)) << e2e::Describe(tones);
  EXPECT_EQ(Playerctl({"metadata", "xesam:url"}), FileUri(*music_ / "low Ü.mp3"));
  EXPECT_EQ(Playerctl({"metadata", "xesam:title"}), "low Ü");
  EXPECT_EQ(Playerctl({"status"}), "Playing");
}

TEST_F(MediaControlsOnTheBus, TheVolumeSetIsAnnouncedAndHeard) {
  // Long enough for both measurements to fall within one play, with no gap of a repeat between
  // them.
  e2e::MakeToneMp3(*music_ / "tone.mp3", 660, 8.0);
  e2e::SinkRecorder recorder(std::getenv("PINEWINK_NULL_SINK"), ArtifactDir() / "sink.raw");
  StartOnBus();
  const BusMonitor monitor;
  ASSERT_TRUE(monitor.WaitForLine({"is owned by"})) << "the monitor did not start";
  ASSERT_EQ(Playerctl({"open", FileUri(*music_ / "tone.mp3")}), "");
  const std::vector<e2e::HeardTone> tones = WaitForTones(recorder, 1, 0.5);
  ASSERT_FALSE(tones.empty()) << "nothing played";
  EXPECT_EQ(Playerctl({"volume"}), "1.000000");

  const double setAt = recorder.SoFar().Seconds();
  ASSERT_EQ(Playerctl({"volume", "0.5"}), "");
  // The pattern ends after 0.5 without the closing bracket, so further digits would match too.
  EXPECT_TRUE(monitor.WaitForLine({"PropertiesChanged", "'Volume': <0.5"})) << monitor.Text();
  // What the output already queued is heard at the old volume (up to a second): the same tone
  // is compared before the change and well after it.
  RecordFor(recorder, 2.5);
  const e2e::Recording recording = recorder.SoFar();
  const int before = e2e::PeakLevel(recording, {tones[0].start + 0.1, setAt});
  // With the volume set at 2.0 s this measures from 3.5 to 4.5 s, which the 2.5 s recorded since
  // then cover.
  const int after = e2e::PeakLevel(recording, {setAt + 1.5, setAt + 2.5});
  // The cast keeps the fraction: 4000 over 8000 would be 0 in whole numbers. Against a peak of
  // 8000, 3600 to 4400 passes.
  EXPECT_NEAR(static_cast<double>(after) / before, 0.5, 0.05)
      << "peak " << before << " at full volume, " << after << " at half";
}

// A bare test display or an ssh session: no address at all, or one where no bus listens.
using WithoutASessionBus = SoundCase;

TEST_F(WithoutASessionBus, TheProgramPlaysAndSaysNothing) {
  e2e::MakeToneMp3(*music_ / "tone.mp3", 880, 1.0);
  e2e::ScopedEnvironment busAddress("DBUS_SESSION_BUS_ADDRESS");
  for (const char* address : {static_cast<const char*>(nullptr), "unix:path=/nonexistent/bus"}) {
    SCOPED_TRACE(address ? address : "no address");
    // Set before the program starts, since a process gets its environment at its start; nullopt
    // stands for no variable at all.
    busAddress.Set(address ? std::optional<std::string>(address) : std::nullopt);
    const std::filesystem::path log = ArtifactDir() / "pinewink.log";
    // Both rounds write to the same log, so its size is noted first and only what comes after it
    // is read.
    const std::uintmax_t logStart =
        std::filesystem::exists(log) ? std::filesystem::file_size(log) : 0;
    {
      e2e::SinkRecorder recorder(std::getenv("PINEWINK_NULL_SINK"), ArtifactDir() / "sink.raw");
      Start();
      PlayFile(*music_ / "tone.mp3");
      EXPECT_GE(WaitForTones(recorder, 1).size(), 1u) << "nothing played";
      // The program is let go before the log is read, so what it prints while ending counts too.
      // The block's end then closes the recorder before the next round opens the same sink.raw.
      program_.reset();
    }
    std::ifstream in(log);
    in.seekg(static_cast<std::streamoff>(logStart));
    const std::string printed((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    EXPECT_EQ(printed, "") << "the program spoke of the missing bus";
  }
}

}  // namespace
}  // namespace linux_e2e
