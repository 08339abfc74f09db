// Real sound: a tone played through omMMSystem (PulseAudio here) reaches the test environment's
// null sink whole, and a restart at mode 3 cuts nothing of the end; a sound server that hangs
// holds no entry up, and one that hangs or restarts mid-track, or whose sink stands still, does
// not end it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <thread>

#include "support/engine_fixture.h"
#include "support/heard_steps.h"
#include "support/media.h"
#include "support/monitor_recorder.h"
#include "support/private_sound_server.h"
#include "support/tone_analysis.h"

namespace enginetest {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The server's playback streams by number, as pactl lists them, one a line.
std::string PlayingStreams() {
  std::string listed;
  if (FILE* pactl = popen("pactl list short sink-inputs 2>/dev/null | cut -f1", "r")) {
    char line[64];
    while (fgets(line, sizeof line, pactl)) listed += line;
    pclose(pactl);
  }
  return listed;
}

// The playback streams that a server is given from now on, as `pactl subscribe` tells them: one
// that lives for a moment only is counted too.
class NewStreams {
 public:
  explicit NewStreams(const std::string& path) : path_(path) {
    pid_ = fork();
    if (pid_ == 0) {
      int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 1);
      int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 2);  // its word on leaving
      execlp("pactl", "pactl", "subscribe", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~NewStreams() { Stop(); }
  NewStreams(const NewStreams&) = delete;
  NewStreams& operator=(const NewStreams&) = delete;

  // Once the server lists pactl among its clients, it is listening: pactl subscribes as soon as
  // it is connected. (Waiting for its first event instead missed, on a busy machine, the one
  // event there was: a recorder that connected before pactl did.)
  bool WaitUntilWatching() {
    const std::string mine = "application.process.id = \"" + std::to_string(pid_) + "\"";
    for (auto until = Clock::now() + 10s; Clock::now() < until;) {
      std::string clients;
      if (FILE* pactl = popen("pactl list clients 2>/dev/null", "r")) {
        char line[512];
        while (fgets(line, sizeof line, pactl)) clients += line;
        pclose(pactl);
      }
      if (clients.find(mine) != std::string::npos) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }
  // Ends the watch and says how many playback streams were made meanwhile.
  int Count() {
    Stop();
    std::vector<uint8_t> text = ReadFile(path_);
    const std::string events(text.begin(), text.end());
    const std::string made = "Event 'new' on sink-input";
    int count = 0;
    for (size_t at = events.find(made); at != std::string::npos; at = events.find(made, at + 1))
      ++count;
    return count;
  }

 private:
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  std::string path_;
  pid_t pid_ = -1;
};

// Every test here plays into the test environment's null sink and records its monitor.
class EngineRealSound : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* name = std::getenv("PINEWINK_NULL_SINK");
    if (!name || !*name)
      GTEST_SKIP() << "PINEWINK_NULL_SINK is not set: run inside scripts/with-testenv";
    if (!HaveTool("parec") || !HaveTool("sox") || !HaveTool("lame"))
      GTEST_SKIP() << "needs parec, sox, lame";
    sink = name;
  }

  // The set-up of most cases: a 440 Hz tone of `seconds` as t.mp3, opened on `h` to play on the
  // sink, and unless told otherwise the sink's monitor recorded (`recorder`) from before the
  // tone's first sound.
  enum class Recorded { kYes, kNo };
  void OpenToneOnTheSink(double seconds, ESHandle h, Recorded recorded = Recorded::kYes) {
    ToneRecipe tone;
    tone.seconds = seconds;
    ASSERT_TRUE(MakeTone(tone, dir.File("t.wav"), dir.File("t.mp3")));
    if (recorded == Recorded::kYes) {
      recorder.emplace(sink, dir.File("rec.raw"));
      ASSERT_TRUE(recorder->WaitUntilRecording());
    }
    ASSERT_TRUE(Engine().ESSetOutputDev(h, sink.c_str()));
    ASSERT_TRUE(OpenFor(h, dir.File("t.mp3"), ES_OUTPUT_MMSYSTEM, ""));
  }

  std::string sink;
  TempDir dir;
  std::optional<MonitorRecorder> recorder;
};

TEST_F(EngineRealSound, ToneReachesTheNullSinkWholeAcrossARestart) {
  const EngineApi& e = Engine();
  EngineHandle h;
  ASSERT_TRUE(e.ESSetPriority(h, 15)) << "the program's level; a refused raise is ignored";
  ASSERT_NO_FATAL_FAILURE(OpenToneOnTheSink(2, h));
  for (int round = 0; round < 2; ++round) {
    if (round) {
      ASSERT_TRUE(e.ESInitStream(h));  // the restart, at once on mode 3
    }
    auto started = Clock::now();
    ASSERT_TRUE(e.ESPlay(h));
    ASSERT_TRUE(WaitForMode(h, ES_MODE_ENDED, 10s));
    double took = std::chrono::duration<double>(Clock::now() - started).count();
    EXPECT_GE(took, 1.98) << "mode 3 before the tone can have been heard";
    EXPECT_LT(took, 3.0);
  }
  std::this_thread::sleep_for(300ms);
  std::vector<uint8_t> raw = recorder->Stop();

  std::vector<ToneSegment> tones = FindTones(raw, 44100, 2);
  double total = 0;
  for (const ToneSegment& t : tones) {
    total += t.seconds;
    EXPECT_NEAR(t.frequency, 440, 5) << Describe(tones);
  }
  EXPECT_NEAR(total, 4.0, 0.03) << "two whole tones: " << Describe(tones);
  EXPECT_LE(tones.size(), 2u) << Describe(tones);
}

TEST_F(EngineRealSound, StopAndDeInitSilenceAtOnce) {
  const EngineApi& e = Engine();
  ESHandle h = e.ESInitModule();
  ASSERT_NO_FATAL_FAILURE(OpenToneOnTheSink(4, h));
  ASSERT_TRUE(e.ESPlay(h));
  std::this_thread::sleep_for(1s);
  int32_t heardMs = 0;
  ASSERT_TRUE(e.ESGetPos(h, &heardMs));
  auto started = Clock::now();
  ASSERT_TRUE(e.ESStop(h));
  double stopMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  EXPECT_LT(stopMs, 100);
  EXPECT_EQ(e.ESGetPlayerMode(h), ES_MODE_STOPPED);
  std::this_thread::sleep_for(300ms);  // a gap in the recording between the two

  ASSERT_TRUE(e.ESInitStream(h));
  ASSERT_TRUE(e.ESPlay(h));
  std::this_thread::sleep_for(1s);
  started = Clock::now();
  ASSERT_TRUE(e.ESDeInitModule(h));
  double deinitMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  EXPECT_LT(deinitMs, 100);
  std::this_thread::sleep_for(500ms);

  std::vector<ToneSegment> tones = FindTones(recorder->Stop(), 44100, 2);
  ASSERT_EQ(tones.size(), 2u) << Describe(tones);
  for (const ToneSegment& t : tones)
    EXPECT_NEAR(t.seconds, 1.0, 0.3)
        << "sound ends with the call, not a buffer later: " << Describe(tones);
  // The position read just before the stop is what had been heard, and the sound ends with the
  // call: the first part is as long as that position, within 50 ms either way.
  EXPECT_NEAR(tones[0].seconds, heardMs / 1000.0, 0.05)
      << "position " << heardMs << " ms at the stop: " << Describe(tones);
}

// A PulseAudio stream can pause only by dropping its queue (the engine flushes it); what was
// dropped is sent again on resume, so the tone is heard whole, in two parts.
TEST_F(EngineRealSound, PauseAndResumeLoseNothing) {
  const EngineApi& e = Engine();
  EngineHandle h;
  ASSERT_NO_FATAL_FAILURE(OpenToneOnTheSink(2, h));
  ASSERT_TRUE(e.ESPlay(h));
  std::this_thread::sleep_for(700ms);
  ASSERT_TRUE(e.ESPause(h));
  std::this_thread::sleep_for(500ms);
  int32_t ms = 0;
  ASSERT_TRUE(e.ESGetPos(h, &ms));
  EXPECT_NEAR(ms, 700, 60) << "the position heard, not the one decoded";
  int32_t pausedAt = ms;
  ASSERT_TRUE(e.ESResume(h));
  ASSERT_TRUE(WaitForMode(h, ES_MODE_ENDED, 10s));
  std::this_thread::sleep_for(300ms);
  std::vector<ToneSegment> tones = FindTones(recorder->Stop(), 44100, 2);
  ASSERT_EQ(tones.size(), 2u) << Describe(tones);
  EXPECT_NEAR(tones[0].seconds + tones[1].seconds, 2.0, 0.03) << Describe(tones);
  EXPECT_GT(tones[1].startSeconds - (tones[0].startSeconds + tones[0].seconds), 0.4)
      << "silent while paused: " << Describe(tones);
  EXPECT_NEAR(tones[0].seconds, pausedAt / 1000.0, 0.05)
      << "the position at the pause is what was heard: " << pausedAt << " ms, " << Describe(tones);
}

// A seek while paused shows its place from the call on. The playback thread may still be taking
// the pause (PulseAudio's drops the queue and sets up a resend from the place heard): what it
// says of the place it paused at must not come over the seek's. Each round seeks at another
// moment after the pause, from at once to well after the thread is done with it.
TEST_F(EngineRealSound, SeekWhilePausedShowsTheNewPlaceAtOnce) {
  const EngineApi& e = Engine();
  EngineHandle h;
  // Five seconds: each round seeks back before 0.8 s.
  ASSERT_NO_FATAL_FAILURE(OpenToneOnTheSink(5, h, Recorded::kNo));
  ASSERT_TRUE(e.ESPlay(h));
  std::this_thread::sleep_for(300ms);
  int wrong = 0;
  std::string first;
  for (int gapUs = 0; gapUs <= 600; gapUs += 10) {
    ASSERT_TRUE(e.ESPause(h));
    for (auto at = Clock::now() + std::chrono::microseconds(gapUs); Clock::now() < at;) {
    }
    const int32_t target = 100 + gapUs;  // whole tens of milliseconds read back as they are
    ASSERT_TRUE(e.ESSetPos(h, target));
    for (auto until = Clock::now() + 30ms; Clock::now() < until;) {
      int32_t ms = -1;
      ASSERT_TRUE(e.ESGetPos(h, &ms));
      if (ms == target) continue;
      if (wrong++ == 0)
        first = std::to_string(ms) + " ms after a seek to " + std::to_string(target) + " ms, " +
                std::to_string(gapUs) + " us after the pause";
      break;
    }
    ASSERT_TRUE(e.ESResume(h));
    std::this_thread::sleep_for(60ms);  // playing again, so that the next pause has a place
  }
  EXPECT_EQ(wrong, 0) << "seeks that showed another place; the first: " << first;
}

// The sink's latency as the server gives it ("configured" in pactl's list), in seconds: what it
// holds before it plays, so that a track written to it is heard that much later.
double SinkLatencySeconds(const std::string& sink) {
  double usec = 0;
  const std::string ask = "pactl list sinks 2>/dev/null | sed -n '/Name: " + sink +
                          "$/,/Name:/s/.*configured \\([0-9]*\\) usec.*/\\1/p'";
  if (FILE* pactl = popen(ask.c_str(), "r")) {
    if (fscanf(pactl, "%lf", &usec) != 1) usec = 0;
    pclose(pactl);
  }
  return usec / 1e6;
}

// Mode 3 comes once the last sample has been heard, not when the server has taken it: a sink
// plays what it takes a latency later, so a track cannot be heard out before its length and that
// latency have passed since ESPlay. (No recorder here: one on the monitor asks for a latency of
// 10 ms, which the sink then keeps, and the end would come only that much early. A server whose
// sink says it holds nothing, as PipeWire's does, is waited for by the drain alone.) Each round
// starts on the stream the last ended on.
TEST_F(EngineRealSound, TheEndComesOnceTheSinkHasPlayedTheLastSample) {
  constexpr double kToneSeconds = 0.5;
  const EngineApi& e = Engine();
  EngineHandle h;
  ASSERT_NO_FATAL_FAILURE(OpenToneOnTheSink(kToneSeconds, h, Recorded::kNo));
  for (int round = 0; round < 4; ++round) {
    if (round) {
      ASSERT_TRUE(e.ESInitStream(h));
    }
    const auto started = Clock::now();
    ASSERT_TRUE(e.ESPlay(h));
    std::this_thread::sleep_for(200ms);
    const double latency = SinkLatencySeconds(sink);
    while ((e.ESGetPlayerMode(h) & 0xff) == ES_MODE_PLAYING &&
           Clock::now() - started < 10s)
      std::this_thread::sleep_for(1ms);
    const double took = std::chrono::duration<double>(Clock::now() - started).count();
    std::cout << "[ measured ] " << PrivateSoundServer::KindName() << ": mode 3 after " << took
              << " s for " << kToneSeconds << " s, the sink's latency " << latency << " s\n";
    ASSERT_EQ(e.ESGetPlayerMode(h), ES_MODE_ENDED);
    // Half the latency: the server's figure for what the sink still holds at the end is an
    // estimate, and the sink may start a track a little before a whole latency has passed.
    EXPECT_GE(took, kToneSeconds + latency / 2)
        << "mode 3 before the last sample was heard (round " << round << ")";
  }
}

// Tracks shorter than the device's queue start by themselves and end whole; the end of each is
// waited for, not cut by the next.
TEST_F(EngineRealSound, ShortTracksArriveWhole) {
  const EngineApi& e = Engine();
  EngineHandle h;
  ASSERT_NO_FATAL_FAILURE(OpenToneOnTheSink(0.3, h));
  for (int round = 0; round < 3; ++round) {
    if (round) {
      ASSERT_TRUE(e.ESInitStream(h));
    }
    ASSERT_TRUE(e.ESPlay(h));
    ASSERT_TRUE(WaitForMode(h, ES_MODE_ENDED, 5s));
    std::this_thread::sleep_for(200ms);  // apart in the recording
  }
  std::vector<ToneSegment> tones = FindTones(recorder->Stop(), 44100, 2);
  ASSERT_EQ(tones.size(), 3u) << Describe(tones);
  for (const ToneSegment& t : tones) EXPECT_NEAR(t.seconds, 0.3, 0.01) << Describe(tones);
}

// The next track plays on the stream the last one ended on, when it has the same format: a new
// stream would meet a sink fallen back to its idle pace, which a null sink of a desktop's
// server plays out for up to 2 s before the new stream is heard (a restart was heard 0.5 s
// late, a change of file 1 s). A stop, another format, or no next track in time let it go.
TEST_F(EngineRealSound, TheNextTrackPlaysOnTheStreamTheLastEndedOn) {
  ToneRecipe tone;
  tone.seconds = 0.5;
  ASSERT_TRUE(MakeTone(tone, dir.File("t.wav"), dir.File("t.mp3")));
  ToneRecipe other = tone;
  other.rate = 48000;
  ASSERT_TRUE(MakeTone(other, dir.File("o.wav"), dir.File("o.mp3")));
  const EngineApi& e = Engine();
  auto gone = [] {
    for (auto until = Clock::now() + 10s; Clock::now() < until;) {
      if (PlayingStreams().empty()) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  };
  ASSERT_TRUE(gone()) << "streams of an earlier case: " << PlayingStreams();

  struct Next {
    const char* what;
    std::function<void(ESHandle)> before;  // what the caller does between the end and the start
    bool sameStream;
  };
  auto reopenWith = [&e](const std::string& file) {
    return [&e, file](ESHandle h) {
      ASSERT_TRUE(e.ESClose(h));
      ASSERT_TRUE(e.ESSetInputName(h, file.c_str()));
      ASSERT_TRUE(e.ESOpen(h));
    };
  };
  const Next cases[] = {
      {"the restart at mode 3", [](ESHandle) {}, true},
      {"the same file closed and opened again", reopenWith(dir.File("t.mp3")), true},
      {"a file of another rate", reopenWith(dir.File("o.mp3")), false},
      {"a stop after the end", [&](ESHandle h) { ASSERT_TRUE(e.ESStop(h)); }, false},
  };
  for (const Next& next : cases) {
    SCOPED_TRACE(next.what);
    EngineHandle h;
    ASSERT_TRUE(e.ESSetOutputDev(h, sink.c_str()));
    ASSERT_TRUE(OpenFor(h, dir.File("t.mp3"), ES_OUTPUT_MMSYSTEM, ""));
    ASSERT_TRUE(e.ESPlay(h));
    ASSERT_TRUE(WaitForMode(h, ES_MODE_ENDED, 10s));
    const std::string ended = PlayingStreams();
    next.before(h);
    ASSERT_TRUE(e.ESInitStream(h));
    const std::string started = PlayingStreams();
    EXPECT_EQ(started == ended, next.sameStream) << "ended on " << ended << ", next on " << started;
    ASSERT_TRUE(e.ESPlay(h));
    ASSERT_TRUE(WaitForMode(h, ES_MODE_ENDED, 10s));
    EXPECT_EQ(e.ESLastError(h), ES_ERR_NONE);
    EXPECT_EQ(PlayingStreams().empty(), false) << "kept after the end";
    ASSERT_TRUE(e.ESStop(h));
    EXPECT_EQ(PlayingStreams(), "") << "a stopped player holds no stream";
  }

  // Left alone after the end, the stream is let go of by itself.
  EngineHandle h;
  ASSERT_TRUE(e.ESSetOutputDev(h, sink.c_str()));
  ASSERT_TRUE(OpenFor(h, dir.File("t.mp3"), ES_OUTPUT_MMSYSTEM, ""));
  ASSERT_TRUE(e.ESPlay(h));
  ASSERT_TRUE(WaitForMode(h, ES_MODE_ENDED, 10s));
  EXPECT_TRUE(gone()) << "the stream outlived its track: " << PlayingStreams();
  EXPECT_EQ(e.ESGetPlayerMode(h), ES_MODE_ENDED);
  ASSERT_TRUE(e.ESInitStream(h)) << "a new stream once the kept one is gone";
  ASSERT_TRUE(e.ESPlay(h));
  EXPECT_TRUE(WaitForMode(h, ES_MODE_ENDED, 10s));
}

// A sound server that hangs (stopped with SIGSTOP, as a hung daemon or a vanished device looks to
// its clients) holds no entry up: each returns within half a second whatever the device does.
// The checks allow a second, so that only a wait on the server fails them and a loaded machine
// does not. Once the server runs again, the next track is heard.
class EngineFrozenServer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTool("pulseaudio") || !HaveTool("pactl") || !HaveTool("parec") || !HaveTool("sox") ||
        !HaveTool("lame"))
      GTEST_SKIP() << "needs pulseaudio, pactl, parec, sox, lame";
    server.emplace();
    ASSERT_TRUE(server->Running()) << "the private sound server did not start";
  }
  void TearDown() override {
    if (server) server->Thaw();
  }

  // Runs one entry and says how long it kept its caller.
  template <typename Entry>
  double TimedMs(Entry&& entry, ESBool* result) {
    auto started = Clock::now();
    *result = entry();
    return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  }

  template <typename Condition>
  static bool Eventually(Condition&& condition) {
    auto until = Clock::now() + 10s;
    while (Clock::now() < until) {
      if (condition()) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

  // Plays the stepped track of `seconds` on the private sink, with `recorder` recording before its
  // first sound, and returns 2.5 s into it.
  void PlaySteppedTrack(int seconds, MonitorRecorder& recorder, ESHandle h) {
    const EngineApi& e = Engine();
    ASSERT_TRUE(MakeSteppedTrack(seconds, dir.Path(), dir.File("t.mp3")));
    ASSERT_TRUE(recorder.WaitUntilRecording());
    ASSERT_TRUE(e.ESSetOutputDev(h, PrivateSoundServer::kSink));
    ASSERT_TRUE(OpenFor(h, dir.File("t.mp3"), ES_OUTPUT_MMSYSTEM, ""));
    ASSERT_TRUE(e.ESPlay(h));
    WaitUntilHeardPast(h, 2500);
  }

  // Waits until the track has been heard past `ms`: its device is open and plays. What a case
  // does to the server mid-track must come after that: on a busy machine opening the device alone
  // can take longer than a fixed pause, and a server that hangs or ends while the device is still
  // being opened is a device that cannot be had at the start, which the engine reports at once.
  void WaitUntilHeardPast(ESHandle h, int32_t ms) {
    const EngineApi& e = Engine();
    int32_t heard = -1;
    for (const auto until = Clock::now() + 30s; Clock::now() < until;) {
      ASSERT_TRUE(e.ESGetPos(h, &heard));
      if (heard >= ms) return;
      std::this_thread::sleep_for(20ms);
    }
    FAIL() << "the track was heard only to " << heard << " ms in 30 s";
  }

  TempDir dir;
  std::optional<PrivateSoundServer> server;
};

TEST_F(EngineFrozenServer, EntriesReturnWhileTheServerHangsAndMusicPlaysOnceItRuns) {
  ToneRecipe tone;
  tone.seconds = 4;
  ASSERT_TRUE(MakeTone(tone, dir.File("t.wav"), dir.File("t.mp3")));
  const EngineApi& e = Engine();
  ESHandle h = e.ESInitModule();
  ASSERT_TRUE(e.ESSetOutputDev(h, PrivateSoundServer::kSink));
  ASSERT_TRUE(OpenFor(h, dir.File("t.mp3"), ES_OUTPUT_MMSYSTEM, ""));
  ASSERT_TRUE(e.ESPlay(h));
  ASSERT_NO_FATAL_FAILURE(WaitUntilHeardPast(h, 500));
  server->Freeze();
  // Long enough for the device's queue (under a second) to fill: the thread waits in the server.
  std::this_thread::sleep_for(1500ms);

  struct Step {
    const char* entry;
    std::function<ESBool()> call;
    bool measured;
  };
  const std::vector<Step> steps = {
      {"ESStop", [&] { return e.ESStop(h); }, true},
      {"ESInitStream", [&] { return e.ESInitStream(h); }, true},
      {"ESPlay", [&] { return e.ESPlay(h); }, false},
      {"ESClose", [&] { return e.ESClose(h); }, true},
      {"ESOpen", [&] { return e.ESOpen(h); }, false},
      {"ESInitStream", [&] { return e.ESInitStream(h); }, true},
      {"ESPlay", [&] { return e.ESPlay(h); }, false},
      {"ESDeInitModule", [&] { return e.ESDeInitModule(h); }, true},
  };
  for (const Step& step : steps) {
    ESBool result = 0;
    double ms = TimedMs(step.call, &result);
    std::cout << "[ measured ] " << step.entry << " with the server frozen: " << ms << " ms\n";
    EXPECT_TRUE(result) << step.entry << ": " << e.ESLastError(h);
    if (step.measured) {
      EXPECT_LT(ms, 1000) << step.entry << " waited on the frozen server";
    }
  }

  server->Thaw();
  tone.seconds = 1;
  ASSERT_TRUE(MakeTone(tone, dir.File("short.wav"), dir.File("short.mp3")));
  MonitorRecorder recorder(PrivateSoundServer::kSink, dir.File("rec.raw"));
  ASSERT_TRUE(recorder.WaitUntilRecording());
  EngineHandle next;
  ASSERT_TRUE(e.ESSetOutputDev(next, PrivateSoundServer::kSink));
  ASSERT_TRUE(OpenFor(next, dir.File("short.mp3"), ES_OUTPUT_MMSYSTEM, ""));
  ASSERT_TRUE(e.ESPlay(next));
  ASSERT_TRUE(WaitForMode(next, ES_MODE_ENDED, 10s));
  std::this_thread::sleep_for(300ms);
  std::vector<ToneSegment> tones = FindTones(recorder.Stop(), 44100, 2);
  ASSERT_EQ(tones.size(), 1u) << "the new track alone, nothing of the old ones: "
                              << Describe(tones);
  EXPECT_NEAR(tones[0].seconds, 1.0, 0.03) << Describe(tones);
}

// What the engine shows while it has no device that plays: the mode of a track that plays, and a
// position that stands at the place last heard (the clock may carry it a little past that).
int32_t PositionMs(const EngineApi& e, ESHandle h) {
  int32_t ms = -1;
  EXPECT_TRUE(e.ESGetPos(h, &ms));
  return ms;
}

template <typename Duration>
void ExpectTheTrackWaitsAtItsPlace(const EngineApi& e, ESHandle h, Duration howLong,
                                   int32_t mostAheadMs = 400) {
  const int32_t place = PositionMs(e, h);
  const auto until = Clock::now() + howLong;
  int32_t highest = place;
  while (Clock::now() < until) {
    ASSERT_EQ(e.ESGetPlayerMode(h), ES_MODE_PLAYING) << "the track ended while its device was away";
    highest = std::max(highest, PositionMs(e, h));
    std::this_thread::sleep_for(200ms);
  }
  EXPECT_LE(highest - place, mostAheadMs) << "the position moved on without a device";
}

// A track that went on after trouble mid-track: its seconds in order, none of it heard twice, and
// no more than `mostLostMs` of it lost.
void ExpectHeardInOrderOnce(const HeardSteps& heard, double mostLostMs,
                            const std::string& why = "") {
  EXPECT_TRUE(heard.inOrder) << heard.Describe();
  EXPECT_LE(heard.repeatedMs, 20) << heard.Describe();
  EXPECT_LE(heard.lostMs, mostLostMs) << why << (why.empty() ? "" : ": ") << heard.Describe();
}

// A server that hangs mid-track (SIGSTOP: its connection stays) for a short while and for long:
// the stream stays with it and plays on when it does, so nothing is heard twice (a new stream
// beside the old one's queue would repeat it) and hardly anything is lost.
class EngineHungServer : public EngineFrozenServer,
                         public ::testing::WithParamInterface<std::chrono::seconds> {};

TEST_P(EngineHungServer, KeepsTheStreamAndTheTrackGoesOnWithNothingTwice) {
  const std::chrono::seconds hang = GetParam();
  constexpr int kSeconds = 6;
  const EngineApi& e = Engine();
  MonitorRecorder recorder(PrivateSoundServer::kSink, dir.File("rec.raw"));
  EngineHandle h;
  ASSERT_NO_FATAL_FAILURE(PlaySteppedTrack(kSeconds, recorder, h));
  const std::string before = PlayingStreams();
  server->Freeze();
  std::this_thread::sleep_for(1500ms);  // the queue has played out into the frozen sink
  ExpectTheTrackWaitsAtItsPlace(e, h, hang - 1500ms);
  server->Thaw();
  ASSERT_TRUE(WaitForMode(h, ES_MODE_ENDED, 20s));
  EXPECT_EQ(e.ESLastError(h), ES_ERR_NONE);
  EXPECT_EQ(PlayingStreams(), before) << "the stream was replaced";
  std::this_thread::sleep_for(300ms);
  HeardSteps heard = HearSteps(recorder.Stop(), 44100, 2, kSeconds);
  std::cout << "[ measured ] " << PrivateSoundServer::KindName() << ", a hang of " << hang.count()
            << " s: " << heard.Describe() << "\n";
  ExpectHeardInOrderOnce(heard, 50);
}

INSTANTIATE_TEST_SUITE_P(Hangs, EngineHungServer, ::testing::Values(5s, 20s),
                         [](const auto& info) { return std::to_string(info.param.count()) + "s"; });

// The server ends mid-track (killed, as a crash or a user's restart ends it) and stays away a
// while: the track waits at its place, entries answer at once, and once a server answers again
// the track goes on from that place on a new stream, in order, nothing heard twice. What the
// old server held when it died is lost with it.
TEST_F(EngineFrozenServer, ATrackOutlivesARestartOfTheServerAndGoesOnFromItsPlace) {
  constexpr int kSeconds = 7;
  ASSERT_TRUE(MakeSteppedTrack(kSeconds, dir.Path(), dir.File("t.mp3")));
  const EngineApi& e = Engine();
  std::optional<MonitorRecorder> recorder;
  recorder.emplace(PrivateSoundServer::kSink, dir.File("before.raw"));
  ASSERT_TRUE(recorder->WaitUntilRecording());
  EngineHandle h;
  ASSERT_TRUE(e.ESSetOutputDev(h, PrivateSoundServer::kSink));
  ASSERT_TRUE(OpenFor(h, dir.File("t.mp3"), ES_OUTPUT_MMSYSTEM, ""));
  ASSERT_TRUE(e.ESPlay(h));
  ASSERT_NO_FATAL_FAILURE(WaitUntilHeardPast(h, 2500));
  server->Kill();
  std::vector<uint8_t> heardBefore = recorder->Stop();
  ExpectTheTrackWaitsAtItsPlace(e, h, 4s);

  server->Restart();
  ASSERT_TRUE(server->Running());
  recorder.emplace(PrivateSoundServer::kSink, dir.File("after.raw"));
  ASSERT_TRUE(WaitForMode(h, ES_MODE_ENDED, 30s)) << "the track never went on";
  EXPECT_EQ(e.ESLastError(h), ES_ERR_NONE);
  std::this_thread::sleep_for(300ms);
  std::vector<uint8_t> heardAfter = recorder->Stop();
  heardBefore.insert(heardBefore.end(), heardAfter.begin(), heardAfter.end());
  HeardSteps heard = HearSteps(heardBefore, 44100, 2, kSeconds);
  std::cout << "[ measured ] " << PrivateSoundServer::KindName()
            << ", a restart of the server: " << heard.Describe() << "\n";
  ExpectHeardInOrderOnce(heard, 1000, "at most what the dead server held");
  EXPECT_TRUE(e.ESInitStream(h)) << "no failure to report";
}

// A server that stays away: the track keeps its place well past a stall (2 s) and a connection
// attempt (5 s), and a stop ends the wait at once and for good.
TEST_F(EngineFrozenServer, ATrackWaitsForAServerThatStaysAwayUntilItIsStopped) {
  constexpr int kSeconds = 4;
  ASSERT_TRUE(MakeSteppedTrack(kSeconds, dir.Path(), dir.File("t.mp3")));
  const EngineApi& e = Engine();
  EngineHandle h;
  ASSERT_TRUE(e.ESSetOutputDev(h, PrivateSoundServer::kSink));
  ASSERT_TRUE(OpenFor(h, dir.File("t.mp3"), ES_OUTPUT_MMSYSTEM, ""));
  ASSERT_TRUE(e.ESPlay(h));
  ASSERT_NO_FATAL_FAILURE(WaitUntilHeardPast(h, 1000));
  server->Freeze();
  ExpectTheTrackWaitsAtItsPlace(e, h, 10s);
  server->Kill();
  ExpectTheTrackWaitsAtItsPlace(e, h, 3s);
  ESBool result = 0;
  EXPECT_LT(TimedMs([&] { return e.ESStop(h); }, &result), 1000);
  EXPECT_TRUE(result);
  EXPECT_EQ(e.ESGetPlayerMode(h), ES_MODE_STOPPED);
  EXPECT_EQ(e.ESLastError(h), ES_ERR_NONE) << "a stop is no failure";

  // The stop ended the tries as well: a server that answers again afterwards is not reached
  // (ESStop would return in time even if the thread tried on, since one that does not answer is
  // let go). Watched for longer than the longest pause between two tries.
  server->Restart();
  ASSERT_TRUE(server->Running());
  NewStreams streams(dir.File("events.txt"));
  MonitorRecorder recorder(PrivateSoundServer::kSink, dir.File("rec.raw"));
  ASSERT_TRUE(streams.WaitUntilWatching());
  ASSERT_TRUE(recorder.WaitUntilRecording());
  std::this_thread::sleep_for(6s);
  EXPECT_EQ(streams.Count(), 0) << "a stream was made after the stop";
  std::vector<ToneSegment> tones = FindTones(recorder.Stop(), 44100, 2);
  EXPECT_TRUE(tones.empty()) << "heard after the stop: " << Describe(tones);
}

// The sink that plays is suspended mid-track for longer than the stall watch allows and then runs
// again, while the server answers throughout: the engine gives the stream that stands still up
// for a new one, and each new one that stands still likewise, keeping the place heard; once the
// sink runs, the track goes on from that place, in order, nothing heard twice, nothing lost.
//
// Under PipeWire the streams of a suspended sink are read on all the same, into nothing
// (measured: the track played out unheard while the sink was suspended, and ended with no
// failure), so there the engine has no stall to answer.
TEST_F(EngineFrozenServer, ATrackOnASuspendedSinkGoesOnFromItsPlaceOnceTheSinkRuns) {
  if (std::string(PrivateSoundServer::KindName()) == "PipeWire")
    GTEST_SKIP() << "PipeWire reads the streams of a suspended sink on";
  constexpr int kSeconds = 6;
  const EngineApi& e = Engine();
  MonitorRecorder recorder(PrivateSoundServer::kSink, dir.File("rec.raw"));
  EngineHandle h;
  ASSERT_NO_FATAL_FAILURE(PlaySteppedTrack(kSeconds, recorder, h));
  const std::string before = PlayingStreams();
  ASSERT_TRUE(server->SuspendSink(PrivateSoundServer::kSink, true));
  // Each new stream on the suspended sink shows the position running on from the place for a
  // while, as if it played (measured: up to 558 ms), until the next stall puts it back.
  ExpectTheTrackWaitsAtItsPlace(e, h, 6s, 800);
  const std::string during = PlayingStreams();
  ASSERT_TRUE(server->SuspendSink(PrivateSoundServer::kSink, false));
  ASSERT_TRUE(WaitForMode(h, ES_MODE_ENDED, 20s));
  EXPECT_EQ(e.ESLastError(h), ES_ERR_NONE);
  std::this_thread::sleep_for(300ms);
  HeardSteps heard = HearSteps(recorder.Stop(), 44100, 2, kSeconds);
  std::cout << "[ measured ] " << PrivateSoundServer::KindName()
            << ", a sink suspended for 6 s: " << heard.Describe() << "\n";
  EXPECT_NE(during, before) << "the stream that stood still was kept";
  ExpectHeardInOrderOnce(heard, 50);
}

// The sinks change under the music, as a desktop's do: the default sink is changed, or the sink
// that plays is removed (a headset pulled out). The engine plays to the default sink; the music
// goes where the server sends it, or, when the server ends the stream, on a new stream to the
// default sink, and what the two sinks' monitors heard between them is the track, in order, nothing
// twice.
struct SinkChange {
  const char* name;
  bool removePlayingSink;  // else the default is changed to the other sink
};

class EngineSinkChange : public EngineFrozenServer,
                         public ::testing::WithParamInterface<SinkChange> {};

TEST_P(EngineSinkChange, TheTrackGoesOnInOrderWithNothingTwice) {
  const SinkChange change = GetParam();
  constexpr int kSeconds = 5;
  constexpr char kOther[] = "elamp_private_other";
  ASSERT_TRUE(MakeSteppedTrack(kSeconds, dir.Path(), dir.File("t.mp3")));
  ASSERT_TRUE(server->AddSink(kOther));
  // Played first on the sink that is removed, or on the one that stops being the default.
  const std::string first = change.removePlayingSink ? kOther : PrivateSoundServer::kSink;
  const std::string second = change.removePlayingSink ? PrivateSoundServer::kSink : kOther;
  ASSERT_TRUE(server->SetDefaultSink(first));
  MonitorRecorder heardFirst(first, dir.File("first.raw"));
  MonitorRecorder heardSecond(second, dir.File("second.raw"));
  ASSERT_TRUE(heardFirst.WaitUntilRecording());
  ASSERT_TRUE(heardSecond.WaitUntilRecording());
  const EngineApi& e = Engine();
  EngineHandle h;
  ASSERT_TRUE(OpenFor(h, dir.File("t.mp3"), ES_OUTPUT_MMSYSTEM, ""));
  ASSERT_TRUE(e.ESPlay(h));
  std::this_thread::sleep_for(2s);
  if (change.removePlayingSink) {
    ASSERT_TRUE(server->SetDefaultSink(second));
    ASSERT_TRUE(server->RemoveSink(first));
  } else {
    ASSERT_TRUE(server->SetDefaultSink(second));
  }
  ASSERT_TRUE(WaitForMode(h, ES_MODE_ENDED, 20s));
  EXPECT_EQ(e.ESLastError(h), ES_ERR_NONE);
  std::this_thread::sleep_for(300ms);
  HeardSteps heard = HearStepsOnEither(heardFirst.Stop(), heardSecond.Stop(), 44100, 2, kSeconds);
  std::cout << "[ measured ] " << PrivateSoundServer::KindName() << ", " << change.name << ": "
            << heard.Describe() << "\n";
  ExpectHeardInOrderOnce(heard, change.removePlayingSink ? 1000 : 50);
}

INSTANTIATE_TEST_SUITE_P(Sinks, EngineSinkChange,
                         ::testing::Values(SinkChange{"the default sink changed", false},
                                           SinkChange{"the playing sink removed", true}),
                         [](const auto& info) {
                           return std::string(info.param.removePlayingSink ? "PlayingSinkRemoved"
                                                                           : "DefaultSinkChanged");
                         });

}  // namespace
}  // namespace enginetest
