// esplay.exe as a user starts it from a shell: a file named in Cyrillic and CJK, given on the
// command line, arrives whole (the command line is read as wide text) and is heard in the null
// sink's monitor.
#include <gtest/gtest.h>

#include "harness/environment.h"
#include "harness/heard_tones.h"
#include "harness/media.h"
#include "harness/process.h"
#include "harness/sink_recorder.h"
#include "harness/wait.h"
#include "harness/wine_paths.h"

namespace e2e {
namespace {

TEST(EsplayCommandLine, PlaysAFileNamedInCyrillicAndCjkThatIsGivenOnTheCommandLine) {
  E2E_REQUIRE_SOUND();
  ScratchFolder music(ArtifactDir() / "music");
  const std::filesystem::path song = music / "Песня 歌.mp3";
  MakeToneMp3(song, 660, 1.0);
  // The stated state: no esplay runs, and the sink is recorded from before it starts.
  SinkRecorder recorder(NullSink(), ArtifactDir() / "sink.raw");

  CommandResult run = e2e::Run({"wine", (Win32Bin() / "esplay.exe").string(), WindowsPath(song)});
  ASSERT_FALSE(run.timedOut) << "esplay.exe did not end";
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find(WindowsPath(song) + "  0:01  44100 Hz  2 ch"), std::string::npos)
      << "the name as esplay saw it: " << run.out;
  EXPECT_EQ(run.err.find("esplay:"), std::string::npos) << run.err;

  // esplay ends once the device has drained; the monitor may trail it a little.
  std::vector<HeardTone> tones;
  WaitUntil([&] {
    Recording so = recorder.SoFar();
    tones = HeardTones(so);
    return !tones.empty() && so.Seconds() >= tones.back().end + 0.5;
  });
  tones = HeardTones(recorder.Stop());
  ASSERT_EQ(tones.size(), 1u) << "heard: " << Describe(tones);
  EXPECT_TRUE(SamePitch(tones[0].frequency, 660)) << Describe(tones);
  EXPECT_NEAR(tones[0].Duration(), 1.0, 0.1) << Describe(tones);
}

}  // namespace
}  // namespace e2e
