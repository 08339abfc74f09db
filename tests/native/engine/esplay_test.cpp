// esplay as a user runs it: the engine line, a line per track and round, the reason for a file
// that fails, the other files still played, the answers to -h, --help and --version, and the
// exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>

#include "support/engine_api.h"
#include "support/media.h"
#include "support/private_sound_server.h"

namespace enginetest {
namespace {

struct Result {
  int status = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs esplay (the built one, or `program`) with `args` as a shell would split them, after
// `prefix` if one is given.
Result RunEsplay(const std::string& args, const std::string& prefix = "",
                 const std::string& program = ESPLAY_PATH) {
  TempDir scratch;
  const std::string errFile = scratch.File("stderr");
  Result result;
  std::string command = prefix + " '" + program + "' " + args + " 2>'" + errFile + "'";
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::vector<uint8_t> err = ReadFile(errFile);
  result.err.assign(err.begin(), err.end());
  return result;
}

std::string EngineText(ESGetVersionProc query) {
  int32_t length = 0;
  if (!query(nullptr, &length)) return "";
  std::string text(length + 1, '\0');
  int32_t capacity = length + 1;
  if (!query(text.data(), &capacity)) return "";
  text.resize(length);
  return text;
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
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_EQ(r.out.find("engine: "), 0u) << r.out;
  EXPECT_NE(r.out.find("*.mp3"), std::string::npos);
  EXPECT_NE(r.out.find(dir.File("a.mp3") + "  0:01  44100 Hz  2 ch  [1/2]"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(dir.File("a.mp3") + "  0:01  44100 Hz  2 ch  [2/2]"), std::string::npos)
      << r.out;
  EXPECT_EQ(r.err,
            "esplay: " + dir.File("empty.mp3") + ": Input stream failure (the file is empty).\n");
  EXPECT_NE(r.out.find(dir.File("b.mp3") + "  0:02  22050 Hz  mono  [2/2]"), std::string::npos)
      << "the file after the failure still plays: " << r.out;
}

// The notice esplay gives once when a track cannot have its sound device and it waits for one.
std::string WaitingNotice(const std::string& reason) {
  return "esplay: waiting for a sound device: Output device failure (" + reason + ").\n";
}

// Standard error without esplay's notices that it waits for a sound device, which a restart of
// the server may or may not give, as it falls between two tracks or in the middle of one.
std::string WithoutWaitingNotices(const std::string& err) {
  std::string kept;
  size_t from = 0;
  while (from < err.size()) {
    size_t end = err.find('\n', from);
    end = end == std::string::npos ? err.size() : end + 1;
    const std::string line = err.substr(from, end - from);
    if (line.rfind("esplay: waiting for a sound device: ", 0) != 0) kept += line;
    from = end;
  }
  return kept;
}

// A tone of one second as NAME.mp3 in the folder (made through NAME.wav); false when it could not
// be made.
bool MakeOneSecondTone(const TempDir& dir, const std::string& name) {
  ToneRecipe tone;
  tone.seconds = 1;
  return MakeTone(tone, dir.File(name + ".wav"), dir.File(name + ".mp3"));
}

size_t TimesNamed(const std::string& text, const std::string& name) {
  size_t times = 0;
  for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) ++times;
  return times;
}

// A file's tags name its track: "Artist - Title", the title alone, else the file as given.
TEST(Esplay, NamesATaggedTrackByItsArtistAndTitle) {
  if (!HaveTool("sox") || !HaveTool("lame")) GTEST_SKIP() << "needs sox and lame";
  TempDir dir;
  ASSERT_EQ(
      enginetest::Run("cd '" + dir.Path() + "' && sox -n -r 44100 -c 2 t.wav synth 1 sine 440 && " +
                      "lame --quiet --tt 'Beta Song' --ta 'Alpha Band' t.wav both.mp3 && " +
                      "lame --quiet --tt 'Only Title' t.wav title.mp3 && " +
                      "lame --quiet --ta 'Only Artist' t.wav artist.mp3"),
      0);
  const Result r = RunEsplay("--out null " + dir.File("both.mp3") + " " + dir.File("title.mp3") +
                             " " + dir.File("artist.mp3"));
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("\nAlpha Band - Beta Song  0:01  44100 Hz  2 ch\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\nOnly Title  0:01  44100 Hz  2 ch\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n" + dir.File("artist.mp3") + "  0:01  44100 Hz  2 ch\n"),
            std::string::npos)
      << r.out;
}

// The sound server ends during the first of three files (killed, as a crash or a user's restart
// ends it) and comes back a few seconds later: the first track waits for it and goes on, the
// files after it play once it answers, and no failure is reported, since nothing failed.
TEST(Esplay, QueuedFilesWaitForARestartedServerAndPlayOnceItIsBack) {
  if (!HaveTool("sox") || !HaveTool("lame") || !HaveTool("pulseaudio"))
    GTEST_SKIP() << "needs sox, lame and pulseaudio";
  TempDir dir;
  ToneRecipe first, next;
  first.seconds = 3;
  next.seconds = 1;
  ASSERT_TRUE(MakeTone(first, dir.File("first.wav"), dir.File("first.mp3")));
  ASSERT_TRUE(MakeTone(next, dir.File("next.wav"), dir.File("next.mp3")));
  PrivateSoundServer server;
  ASSERT_TRUE(server.Running()) << "the private sound server did not start";

  Result r;
  std::thread esplay([&] {
    r = RunEsplay(dir.File("first.mp3") + " " + dir.File("next.mp3") + " " +
                  dir.File("next.mp3"));  // the server's one sink
  });
  std::this_thread::sleep_for(std::chrono::seconds(1));
  server.Kill();
  // Past the time the engine gave a device before it kept trying (2 s of stall, 5 s to connect).
  std::this_thread::sleep_for(std::chrono::seconds(8));
  server.Restart();
  ASSERT_TRUE(server.Running()) << "the private sound server did not start again";
  esplay.join();
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(WithoutWaitingNotices(r.err), "") << r.out;
  EXPECT_EQ(TimesNamed(r.out, dir.File("next.mp3")), 2u)
      << "both files after the first were played: " << r.out;
}

// The server is away when the files' tracks begin (between two files of a queue, or before the
// first, however fast the machine): esplay says once that it waits, and each file plays once the
// server is back.
TEST(Esplay, FilesStartedWhileTheServerIsAwayWaitForItAndPlay) {
  if (!HaveTool("sox") || !HaveTool("lame") || !HaveTool("pulseaudio"))
    GTEST_SKIP() << "needs sox, lame and pulseaudio";
  TempDir dir;
  ASSERT_TRUE(MakeOneSecondTone(dir, "a"));
  PrivateSoundServer server;
  ASSERT_TRUE(server.Running()) << "the private sound server did not start";
  server.Kill();

  Result r;
  std::thread esplay([&] { r = RunEsplay(dir.File("a.mp3") + " " + dir.File("a.mp3")); });
  std::this_thread::sleep_for(std::chrono::seconds(3));
  server.Restart();
  ASSERT_TRUE(server.Running()) << "the private sound server did not start again";
  esplay.join();
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err, WaitingNotice("connecting to the sound server: Connection refused")) << r.out;
  EXPECT_EQ(TimesNamed(r.out, dir.File("a.mp3")), 2u) << "both files were played: " << r.out;
}

// No sound server ever answers: the first file is reported once the engine's rule gives up on a
// device (two minutes without one), with the last try's reason; the next file, which finds no
// device either, is reported at once, as the wait has been had.
TEST(WithoutASoundServer, EsplayReportsEachFileOnceAfterWaitingItsTime) {
  if (!HaveTool("sox") || !HaveTool("lame")) GTEST_SKIP() << "needs sox and lame";
  TempDir dir;
  ASSERT_TRUE(MakeOneSecondTone(dir, "a"));
  ASSERT_TRUE(MakeOneSecondTone(dir, "b"));
  const std::string refused = "connecting to the sound server: Connection refused";
  const auto started = std::chrono::steady_clock::now();
  Result r = RunEsplay(dir.File("a.mp3") + " " + dir.File("b.mp3"),
                       "PULSE_SERVER=unix:" + dir.File("no-server"));
  const auto waited = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_EQ(r.err, WaitingNotice(refused) + "esplay: " + dir.File("a.mp3") +
                       ": Output device failure (no device played for 2 minutes; the last try: " +
                       refused + ").\n" + "esplay: " + dir.File("b.mp3") +
                       ": Output device failure (" + refused + ").\n");
  EXPECT_GE(waited, std::chrono::minutes(2));
  EXPECT_LT(waited, std::chrono::minutes(3)) << "the second file waited again";
}

TEST(Esplay, WritesTheTrackToAWavFile) {
  if (!HaveTool("sox") || !HaveTool("lame")) GTEST_SKIP() << "needs sox and lame";
  TempDir dir;
  ASSERT_TRUE(MakeOneSecondTone(dir, "a"));
  Result r =
      RunEsplay("--out file:" + dir.File("out.wav") + " --priority below " + dir.File("a.mp3"));
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  WavData wav = ReadWav(dir.File("out.wav"));
  EXPECT_TRUE(wav.valid);
  EXPECT_EQ(wav.pcm.size(), 44100u * 4);
}

// An output that cannot be had is named with the engine's reason: what it was doing and what the
// system or the sound server answered; for a sound server, at once in the notice that esplay
// waits for it (which the run is ended in).
TEST(Esplay, SaysWhyTheOutputFailed) {
  if (!HaveTool("sox") || !HaveTool("lame")) GTEST_SKIP() << "needs sox and lame";
  TempDir dir;
  ASSERT_TRUE(MakeOneSecondTone(dir, "a"));
  const struct {
    std::string prefix, args;
    int status;
    std::string err;
  } cases[] = {
      {"", "--out file:" + dir.File("no/such/out.wav"), 1,
       "esplay: " + dir.File("a.mp3") +
           ": Output device failure (making the WAV file: No such file or directory).\n"},
      {"PULSE_SERVER=unix:" + dir.File("no-server") + " timeout 5", "", 124,
       WaitingNotice("connecting to the sound server: Connection refused")},
  };
  for (const auto& c : cases) {
    Result r = RunEsplay(c.args + " " + dir.File("a.mp3"), c.prefix);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    EXPECT_EQ(r.err, c.err);
  }
}

// A track that its output cuts short is reported for its own file, with the engine's reason,
// and the next file still plays. Here the output is a WAV file on a full disk: it is made, and
// the first write fails mid-track.
TEST(Esplay, ReportsATrackItsOutputCutShortForItsFile) {
  if (!HaveTool("sox") || !HaveTool("lame")) GTEST_SKIP() << "needs sox and lame";
  TempDir dir;
  ASSERT_TRUE(MakeOneSecondTone(dir, "a"));
  ASSERT_TRUE(MakeOneSecondTone(dir, "b"));
  Result r = RunEsplay("--out file:/dev/full " + dir.File("a.mp3") + " " + dir.File("b.mp3"));
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  const std::string cut =
      ": Output device failure (writing the WAV file: No space left on device).\n";
  EXPECT_EQ(r.err, "esplay: " + dir.File("a.mp3") + cut + "esplay: " + dir.File("b.mp3") + cut)
      << r.out;
}

// --start and --volume without a terminal: each file begins at the time given, at the level given.
TEST(Esplay, StartsEachFileWhereAskedAtTheVolumeAsked) {
  if (!HaveTool("sox") || !HaveTool("lame")) GTEST_SKIP() << "needs sox and lame";
  TempDir dir;
  ToneRecipe tone;
  tone.seconds = 3;
  ASSERT_TRUE(MakeTone(tone, dir.File("a.wav"), dir.File("a.mp3")));
  Result full = RunEsplay("--out file:" + dir.File("full.wav") + " " + dir.File("a.mp3"));
  ASSERT_EQ(full.status, 0) << full.out << full.err;
  Result r = RunEsplay("--out file:" + dir.File("out.wav") + " --start 0:02 --volume 50 " +
                       dir.File("a.mp3"));
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  WavData whole = ReadWav(dir.File("full.wav")), part = ReadWav(dir.File("out.wav"));
  ASSERT_TRUE(whole.valid && part.valid);
  ASSERT_EQ(whole.pcm.size(), 3u * 44100 * 4);
  ASSERT_EQ(part.pcm.size(), 1u * 44100 * 4) << "the last second only";
  // The same samples from 2 s on, halved (the engine scales each sample and truncates).
  const size_t from = 2u * 44100 * 4;
  int wrong = 0;
  for (size_t i = 0; i + 1 < part.pcm.size(); i += 2) {
    const int16_t s = static_cast<int16_t>(whole.pcm[from + i] | whole.pcm[from + i + 1] << 8);
    const int16_t h = static_cast<int16_t>(part.pcm[i] | part.pcm[i + 1] << 8);
    if (std::abs(h - s * 32768 / 65535) > 1) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

// A file that does not open is named with the system's reason, not the engine's one message for
// every input, and the next file still plays.
struct UnreadableCase {
  const char* name;
  const char* reason;
  // Makes the file (or what stands in its place) in `dir`; returns its path.
  std::string (*make)(const TempDir& dir);
};

const UnreadableCase kUnreadable[] = {
    {"missing", "No such file or directory", [](const TempDir& d) { return d.File("gone.mp3"); }},
    {"folder", "Is a directory",
     [](const TempDir& d) {
       mkdir(d.File("album.mp3").c_str(), 0755);
       return d.File("album.mp3");
     }},
    {"no_read_permission", "Permission denied",
     [](const TempDir& d) {
       WriteFile(d.File("locked.mp3"), {0xff, 0xfb});
       chmod(d.File("locked.mp3").c_str(), 0);
       return d.File("locked.mp3");
     }},
};

// Test names and failure messages show the case by its name, not its bytes.
void PrintTo(const UnreadableCase& c, std::ostream* out) {
  *out << c.name;
}

class EsplayUnreadable : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(EsplayUnreadable, NamesTheSystemsReasonAndPlaysTheNextFile) {
  if (!HaveTool("sox") || !HaveTool("lame")) GTEST_SKIP() << "needs sox and lame";
  const UnreadableCase& c = GetParam();
  // root reads whatever the permissions say; without its capabilities it is refused like anyone.
  std::string prefix;
  if (std::string(c.reason) == "Permission denied" && geteuid() == 0) {
    if (enginetest::Run("setpriv --inh-caps=-all --bounding-set=-all true 2>/dev/null") != 0)
      GTEST_SKIP() << "runs as root, where a file without read permission still opens, and "
                      "setpriv cannot drop root's capabilities here";
    prefix = "setpriv --inh-caps=-all --bounding-set=-all";
  }
  TempDir dir;
  ASSERT_TRUE(MakeOneSecondTone(dir, "next"));
  const std::string file = c.make(dir);

  Result r = RunEsplay("--out null '" + file + "' " + dir.File("next.mp3"), prefix);
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_EQ(r.err, "esplay: " + file + ": " + c.reason + ".\n");
  EXPECT_NE(r.out.find(dir.File("next.mp3") + "  0:01  44100 Hz  2 ch"), std::string::npos)
      << "the file after the failure still plays: " << r.out;
}

INSTANTIATE_TEST_SUITE_P(Files, EsplayUnreadable, ::testing::ValuesIn(kUnreadable),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Esplay, AnswersHelpOnStandardOutputWithTheExitStatuses) {
  for (const char* args : {"--help", "-h", "--out null x.mp3 --help"}) {
    Result r = RunEsplay(args);
    EXPECT_EQ(r.status, 0) << args;
    EXPECT_EQ(r.out.find("usage: esplay"), 0u) << args << ": " << r.out;
    EXPECT_EQ(r.err, "") << args;
    for (const char* status : {"Exit status:", "  0  ", "  1  ", "  2  ", "--version"})
      EXPECT_NE(r.out.find(status), std::string::npos) << args << " lacks " << status;
  }
}

TEST(Esplay, AnswersVersionWithItsOwnAndTheEnginesVersions) {
  std::string error;
  const EngineApi* engine = LoadEngine(ELAMP_MODULE_PATH, &error);
  ASSERT_NE(engine, nullptr) << error;
  const std::string engineVersion = EngineText(engine->ESGetVersion);
  const std::string engineName = EngineText(engine->ESGetName);
  ASSERT_FALSE(engineVersion.empty());

  Result r = RunEsplay("--version");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "esplay " ESPLAY_VERSION "\nengine: " + engineName + " " + engineVersion + "\n");
  EXPECT_EQ(r.err, "");
}

TEST(Esplay, AnswersVersionWithoutAnEngineBesideItWithItsOwnAndWhyTheEngineIsMissing) {
  TempDir dir;
  ASSERT_EQ(enginetest::Run("cp '" ESPLAY_PATH "' '" + dir.File("esplay") + "'"), 0);
  Result r = RunEsplay("--version", "", dir.File("esplay"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "esplay " ESPLAY_VERSION "\n");
  EXPECT_EQ(r.err, "esplay: Failed to load or initialize decoder module.\n");
}

TEST(Esplay, RefusesABadCommandLine) {
  for (const char* args : {"", "--out", "--out speaker x.mp3", "--repeat 0 x.mp3",
                           "--priority 7 x.mp3", "--what x.mp3", "--what --help"}) {
    Result r = RunEsplay(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(r.out, "") << args << ": nothing but the complaint";
    EXPECT_NE(r.err.find("usage: esplay"), std::string::npos) << args;
  }
}

}  // namespace
}  // namespace enginetest
