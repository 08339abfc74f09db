// Pause, resume, seeking, limits and volume act on what is actually delivered; ESDeInitModule
// ends a playing handle promptly; every entry is safe from another thread while playing.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "support/engine_fixture.h"
#include "support/media.h"

namespace enginetest {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The tone decodes to 16-bit stereo at this rate: two channels of two bytes make a frame of 4
// bytes. SetUp checks the resulting size before a test relies on it.
constexpr int kRate = 44100;
constexpr int kFrameBytes = 4;

size_t MsToBytes(int ms) {
  // The division comes before the multiplication by the frame size, so the result always falls on
  // a whole frame: 500 ms gives 22050 frames, which is 88200 bytes.
  return static_cast<size_t>(ms) * kRate / 1000 * kFrameBytes;
}

// Each test plays the same three-second tone into a sink and compares the bytes received with a
// reference the engine decoded to a WAV file, so positions in time can be checked as byte offsets.
class EngineControl : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTool("sox") || !HaveTool("lame")) GTEST_SKIP() << "needs sox and lame";
    ToneRecipe tone;
    tone.seconds = 3;
    ASSERT_TRUE(MakeTone(tone, dir.File("t.wav"), mp3()));
    ASSERT_TRUE(DecodeToWav(mp3(), dir.File("reference.wav")));
    reference = ReadWav(dir.File("reference.wav")).pcm;
    // 3000 ms is 132300 frames or 529200 bytes. If the decoded length were off, the offsets from
    // MsToBytes would not match the reported positions.
    ASSERT_EQ(reference.size(), MsToBytes(3000));
  }

  // Opens the tone for the callback output that `sink` receives.
  void OpenWithSink(ESHandle h, PacedSink& sink) {
    // The callbacks must be in place before OpenFor, which leaves the handle ready for ESPlay.
    sink.Register(h);
    ASSERT_TRUE(OpenFor(h, mp3(), ES_OUTPUT_CALLBACK, ""));
  }

  // True when `received` ends with the reference from `fromMs` on.
  bool EndsWithReferenceFrom(const std::vector<uint8_t>& received, int fromMs) {
    size_t from = MsToBytes(fromMs);
    size_t tail = reference.size() - from;
    // The size is compared first, because a shorter buffer would put the iterator before its
    // beginning. From 2000 ms on, the tail is 529200 - 352800 = 176400 bytes.
    return received.size() >= tail &&
           std::equal(reference.begin() + static_cast<long>(from), reference.end(),
                      received.end() - static_cast<long>(tail));
  }

  std::string mp3() const { return dir.File("t.mp3"); }
  TempDir dir;
  std::vector<uint8_t> reference;
};

// A failed query is recorded and yields -1, which no test takes for a real position. EXPECT is
// used because gtest's ASSERT cannot stand in a function that returns a value.
int32_t PositionOf(ESHandle h) {
  int32_t ms = -1;
  EXPECT_TRUE(Engine().ESGetPos(h, &ms));
  return ms;
}

TEST_F(EngineControl, PauseHoldsPositionAndResumeLosesNothing) {
  const EngineApi& e = Engine();
  EngineHandle h;
  PacedSink sink(2);  // twice real time
  OpenWithSink(h, sink);
  ASSERT_TRUE(e.ESPlay(h));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(e.ESPause(h));
  EXPECT_EQ(e.ESGetPlayerMode(h), ES_MODE_PAUSED);
  std::this_thread::sleep_for(50ms);  // the piece in flight lands
  int32_t paused = PositionOf(h);
  size_t bytesPaused = sink.ReceivedBytes();
  // 300 ms at twice real time is about 600 ms of sound, so the bound leaves room for a slow start.
  EXPECT_GT(paused, 300);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(PositionOf(h), paused);
  EXPECT_EQ(sink.ReceivedBytes(), bytesPaused) << "nothing delivered while paused";
  // The position is worked out from what the sink got: 105840 bytes are 26460 frames, which is 600
  // ms.
  EXPECT_EQ(paused, static_cast<int32_t>(bytesPaused / kFrameBytes * 1000 / kRate));

  ASSERT_TRUE(e.ESResume(h));
  EXPECT_EQ(e.ESGetPlayerMode(h), ES_MODE_PLAYING);
  std::this_thread::sleep_for(200ms);
  // About 400 ms of sound should pass here; asking for only 100 allows for a busy machine.
  EXPECT_GT(PositionOf(h), paused + 100);
  ASSERT_TRUE(WaitForMode(h, ES_MODE_ENDED, 10s));
  EXPECT_TRUE(sink.Received() == reference) << "pause and resume neither drop nor repeat";
  EXPECT_EQ(PositionOf(h), 3000);
}

TEST_F(EngineControl, SeekWhilePlayingContinuesFromTheTarget) {
  const EngineApi& e = Engine();
  EngineHandle h;
  PacedSink sink(4);
  OpenWithSink(h, sink);
  ASSERT_TRUE(e.ESPlay(h));
  std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(e.ESSetPos(h, 2000));
  int32_t after = PositionOf(h);
  EXPECT_GE(after, 2000);
  // Playback runs on between the seek and the query, so the position may be a little past the
  // target.
  EXPECT_LT(after, 2100);
  ASSERT_TRUE(WaitForMode(h, ES_MODE_ENDED, 10s));
  // The sink also holds what was played before the seek, so only the end of its data can be
  // compared.
  EXPECT_TRUE(EndsWithReferenceFrom(sink.Received(), 2000)) << "sample-exact continuation";
  EXPECT_LT(sink.ReceivedBytes(), reference.size()) << "the part skipped was not played";
}

TEST_F(EngineControl, SeekBackWhilePausedAndBeforePlay) {
  const EngineApi& e = Engine();
  {
    EngineHandle h;
    PacedSink sink(4);
    OpenWithSink(h, sink);
    ASSERT_TRUE(e.ESSetPos(h, 1000));  // ready: where ESPlay starts
    EXPECT_EQ(PositionOf(h), 1000);
    ASSERT_TRUE(e.ESPlay(h));
    ASSERT_TRUE(WaitForMode(h, ES_MODE_ENDED, 10s));
    std::vector<uint8_t> got = sink.Received();
    // Nothing was delivered before the seek, so the size is exact here: two of the three seconds,
    // 352800 bytes.
    EXPECT_EQ(got.size(), reference.size() - MsToBytes(1000));
    EXPECT_TRUE(EndsWithReferenceFrom(got, 1000));
  }
  {
    EngineHandle h;
    PacedSink sink(4);
    OpenWithSink(h, sink);
    ASSERT_TRUE(e.ESPlay(h));
    // At four times real time this reaches about 1200 ms, which makes the seek to 500 a step back.
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(e.ESPause(h));
    ASSERT_TRUE(e.ESSetPos(h, 500));
    EXPECT_EQ(PositionOf(h), 500);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(PositionOf(h), 500) << "still paused, at the new place";
    EXPECT_EQ(e.ESGetPlayerMode(h), ES_MODE_PAUSED);
    ASSERT_TRUE(e.ESResume(h));
    ASSERT_TRUE(WaitForMode(h, ES_MODE_ENDED, 10s));
    EXPECT_TRUE(EndsWithReferenceFrom(sink.Received(), 500));
  }
}

TEST_F(EngineControl, LimitsPlayOnlyTheirPart) {
  const EngineApi& e = Engine();
  EngineHandle h;
  PacedSink sink;
  OpenWithSink(h, sink);
  ASSERT_TRUE(e.ESSetLimits(h, 500, 1500));
  ASSERT_TRUE(e.ESPlay(h));
  ASSERT_TRUE(WaitForMode(h, ES_MODE_ENDED, 10s));
  std::vector<uint8_t> got = sink.Received();
  // Bytes 88200 up to 264600: the end limit is exclusive, and one second of sound comes out.
  std::vector<uint8_t> expected(reference.begin() + static_cast<long>(MsToBytes(500)),
                                reference.begin() + static_cast<long>(MsToBytes(1500)));
  EXPECT_TRUE(got == expected);
}

TEST_F(EngineControl, VolumeScalesTheSamples) {
  const EngineApi& e = Engine();
  EngineHandle h;
  EXPECT_TRUE(e.ESCanSetVolume(h));
  int32_t volume = 0;
  ASSERT_TRUE(e.ESGetVolume(h, &volume));
  EXPECT_EQ(volume, 65535);
  PacedSink sink;
  OpenWithSink(h, sink);
  ASSERT_TRUE(e.ESSetVolume(h, 16384));
  ASSERT_TRUE(e.ESGetVolume(h, &volume));
  EXPECT_EQ(volume, 16384);
  ASSERT_TRUE(e.ESPlay(h));
  ASSERT_TRUE(WaitForMode(h, ES_MODE_ENDED, 10s));
  std::vector<uint8_t> got = sink.Received();
  ASSERT_EQ(got.size(), reference.size());
  // The step is even, so it stays on whole 16-bit samples, and 997 samples is odd, so the checks
  // alternate between the left and right channels.
  for (size_t i = 0; i < got.size(); i += 2 * 997) {
    int16_t full, scaled;
    std::memcpy(&full, &reference[i], 2);
    std::memcpy(&scaled, &got[i], 2);
    // The division rounds toward zero, which a shift would not do for negative samples: -3 gives
    // 0, not -1. The product fits in 32 bits even for the loudest sample.
    EXPECT_EQ(scaled, static_cast<int16_t>(full * 16384 / 65535)) << "at byte " << i;
  }
  ASSERT_TRUE(e.ESSetVolume(h, 1 << 20));
  ASSERT_TRUE(e.ESGetVolume(h, &volume));
  EXPECT_EQ(volume, 65535) << "clamped to full";
}

// In every mode that has something to end, ESDeInitModule returns promptly and the handle is gone.
TEST_F(EngineControl, DeInitEndsEverythingPromptly) {
  const EngineApi& e = Engine();
  // The order matters: the test "stage >= kPlaying" below takes in paused and ended as well, since
  // both are reached through ESPlay.
  enum Stage { kOpen, kReady, kPlaying, kPaused, kEnded };
  for (Stage stage : {kOpen, kReady, kPlaying, kPaused, kEnded}) {
    // A plain handle, because the test itself ends it and then uses the dead value once more.
    ESHandle h = e.ESInitModule();
    PacedSink sink(stage == kEnded ? 0 : 1);
    OpenWithSink(h, sink);
    if (stage >= kPlaying) {
      ASSERT_TRUE(e.ESPlay(h));
    }
    if (stage == kPaused) {
      ASSERT_TRUE(e.ESPause(h));
    }
    if (stage == kEnded) {
      ASSERT_TRUE(WaitForMode(h, ES_MODE_ENDED, 10s));
    }
    // OpenWithSink leaves the handle ready, one step too far; closing and opening again brings it
    // back to merely open.
    if (stage == kOpen) {
      ASSERT_TRUE(e.ESClose(h));
      ASSERT_TRUE(e.ESOpen(h));
    }
    std::this_thread::sleep_for(100ms);
    auto started = Clock::now();
    ASSERT_TRUE(e.ESDeInitModule(h));
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
    // In the playing stage almost three seconds of sound remain, so a call that waited for the end
    // of the track would miss this bound by far.
    EXPECT_LT(took.count(), 100) << "stage " << stage;
    size_t after = sink.ReceivedBytes();
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(sink.ReceivedBytes(), after) << "no thread left delivering";
    // The dead handle is refused with its own error code.
    EXPECT_EQ(e.ESLastError(h), ES_ERR_HANDLE);
  }
}

// A controlling thread and a reader thread call entries while the playback thread runs; the
// sanitizers watch for races and misuse, the test for a clean end.
TEST_F(EngineControl, EntriesFromOtherThreadsWhilePlaying) {
  const EngineApi& e = Engine();
  EngineHandle h;
  PacedSink sink(8);
  OpenWithSink(h, sink);
  ASSERT_TRUE(e.ESPlay(h));
  std::atomic<bool> done{false};
  std::thread reader([&] {
    while (!done) {
      int32_t a, b, c;
      e.ESGetPos(h, &a);
      e.ESGetPlayerMode(h);
      e.ESGetInfo1(h, &a, &b, &c);
      e.ESGetVolume(h, &a);
      e.ESLastError(h);
    }
  });
  std::thread controller([&] {
    // The volume runs from 0 to 39000. The positions climb to 2485 ms at i = 35 and then wrap to
    // 56, so there are seeks both forward and back. Each round ends with a resume, so the handle
    // is not left paused.
    for (int i = 0; i < 40; ++i) {
      e.ESPause(h);
      e.ESSetVolume(h, 1000 * i);
      e.ESSetPos(h, (i * 71) % 2500);
      e.ESResume(h);
      std::this_thread::sleep_for(2ms);
    }
    e.ESSetVolume(h, 65535);
  });
  // The controller is joined first, so that no late pause or seek can disturb the wait for the
  // end.
  controller.join();
  // The result is kept and checked last: an assertion that returned here would destroy a running
  // std::thread, which terminates the program. The flag must be set before the reader is joined,
  // or its loop would not end.
  bool ended = WaitForMode(h, ES_MODE_ENDED, 10s);
  done = true;
  reader.join();
  EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace enginetest
