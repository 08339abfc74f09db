// esplay as a user runs it: the engine line, a line per track and round, the player's message
// for a file that fails, the other files still played, and the exit status.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/media.h"

namespace enginetest {
namespace {

struct Result {
  int status = -1;
  std::string out;
};

Result RunEsplay(const std::string& args) {
  Result result;
  std::string command = std::string(ESPLAY_PATH) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST(Esplay, PlaysEveryFileAndReportsFailures) {
  if (!HaveTool("sox") || !HaveTool("lame")) GTEST_SKIP() << "needs sox and lame";
  TempDir dir;
  ToneRecipe stereo, mono;
  stereo.seconds = 1;
  mono.seconds = 2, mono.rate = 22050, mono.channels = 1, mono.lameOptions = "-b 32";
  ASSERT_TRUE(MakeTone(stereo, dir.File("a.wav"), dir.File("a.mp3")));
  ASSERT_TRUE(MakeTone(mono, dir.File("b.wav"), dir.File("b.mp3")));
  WriteFile(dir.File("empty.mp3"), {});

  Result r = RunEsplay("--out null --repeat 2 " + dir.File("a.mp3") + " " + dir.File("empty.mp3") +
                       " " + dir.File("b.mp3"));
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(r.out.find("engine: "), 0u) << r.out;
  EXPECT_NE(r.out.find("*.mp3"), std::string::npos);
  EXPECT_NE(r.out.find(dir.File("a.mp3") + "  0:01  44100 Hz  2 ch  [1/2]"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(dir.File("a.mp3") + "  0:01  44100 Hz  2 ch  [2/2]"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(dir.File("empty.mp3") + ": Input stream failure."), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(dir.File("b.mp3") + "  0:02  22050 Hz  mono  [2/2]"), std::string::npos)
      << "the file after the failure still plays: " << r.out;
}

TEST(Esplay, WritesTheTrackToAWavFile) {
  if (!HaveTool("sox") || !HaveTool("lame")) GTEST_SKIP() << "needs sox and lame";
  TempDir dir;
  ToneRecipe tone;
  tone.seconds = 1;
  ASSERT_TRUE(MakeTone(tone, dir.File("a.wav"), dir.File("a.mp3")));
  Result r =
      RunEsplay("--out file:" + dir.File("out.wav") + " --priority below " + dir.File("a.mp3"));
  EXPECT_EQ(r.status, 0) << r.out;
  WavData wav = ReadWav(dir.File("out.wav"));
  EXPECT_TRUE(wav.valid);
  EXPECT_EQ(wav.pcm.size(), 44100u * 4);
}

TEST(Esplay, RefusesABadCommandLine) {
  for (const char* args : {"", "--out", "--out speaker x.mp3", "--repeat 0 x.mp3",
                           "--priority 7 x.mp3", "--what x.mp3"}) {
    Result r = RunEsplay(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.out.find("usage: esplay"), std::string::npos) << args;
  }
}

}  // namespace
}  // namespace enginetest
