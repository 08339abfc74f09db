// The player modes through a whole life: 0 -> open -> ready -> playing -> 3 -> restart ->
// playing -> stopped -> 0, and what each restart plays.
#include <gtest/gtest.h>

#include <thread>

#include "support/engine_fixture.h"
#include "support/media.h"

namespace enginetest {
namespace {

using namespace std::chrono_literals;

// Drives one engine handle through its player modes and checks the mode reported after the calls
// that change it, along with the audio that comes out. The first test takes the output through a
// callback sink, whose byte count keeps growing across replays; the other two write WAV files and
// read them back. In all of them a track can be played again only after ESInitStream has prepared
// the output anew, and a handle is opened before that.
class EngineModes : public ToneCase {
 protected:
  EngineModes() : ToneCase(2) {}
};

TEST_F(EngineModes, WholeLifeAndRestartFromTheStart) {
  const EngineApi& e = Engine();
  EngineHandle h;
  PacedSink sink(20);  // twenty times real time: 2 s of music in 0.1 s
  sink.Register(h);
  EXPECT_EQ(e.ESGetPlayerMode(h), ES_MODE_CLOSED);
  ASSERT_TRUE(e.ESSetInputName(h, mp3().c_str()));
  ASSERT_TRUE(e.ESSetOutputMode(h, ES_OUTPUT_CALLBACK));
  ASSERT_TRUE(e.ESOpen(h));
  EXPECT_EQ(e.ESGetPlayerMode(h), ES_MODE_OPEN);
  ASSERT_TRUE(e.ESInitStream(h));
  EXPECT_EQ(e.ESGetPlayerMode(h), ES_MODE_READY);
  ASSERT_TRUE(e.ESPlay(h));
  EXPECT_EQ(e.ESGetPlayerMode(h), ES_MODE_PLAYING);
  ASSERT_TRUE(WaitForMode(h, ES_MODE_ENDED, 10s));
  std::vector<uint8_t> first = sink.Received();
  // Two seconds at 44100 frames of 4 bytes come to 352800 bytes, so any encoder padding left in
  // would show up as extra bytes.
  EXPECT_EQ(first.size(), 2u * 44100 * 4) << "the whole track, gapless";
  EXPECT_EQ(e.ESLastError(h), ES_ERR_NONE);

  // Mode 3 stays until the restart, then playing again from the beginning.
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(e.ESGetPlayerMode(h), ES_MODE_ENDED);
  EXPECT_FALSE(e.ESPlay(h)) << "a replay needs the output prepared again";
  ASSERT_TRUE(e.ESInitStream(h));
  ASSERT_TRUE(e.ESPlay(h));
  EXPECT_EQ(e.ESGetPlayerMode(h), ES_MODE_PLAYING);
  ASSERT_TRUE(WaitForMode(h, ES_MODE_ENDED, 10s));
  std::vector<uint8_t> both = sink.Received();
  // The sink has kept the first run's bytes too, so the total must be 705600. This has to be an
  // ASSERT: the comparison below reads a full track's length from the middle of the buffer.
  ASSERT_EQ(both.size(), 2 * first.size());
  EXPECT_TRUE(
      std::equal(first.begin(), first.end(), both.begin() + static_cast<long>(first.size())))
      << "the replay is the same track from its start";
  EXPECT_EQ(sink.inits(), 2);

  ASSERT_TRUE(e.ESInitStream(h));
  ASSERT_TRUE(e.ESPlay(h));
  ASSERT_TRUE(e.ESStop(h));
  EXPECT_EQ(e.ESGetPlayerMode(h), ES_MODE_STOPPED);
  size_t atStop = sink.ReceivedBytes();
  std::this_thread::sleep_for(50ms);
  // At twenty times real time, 50 ms would bring about a second of music, some 176400 bytes, if
  // the output still ran.
  EXPECT_EQ(sink.ReceivedBytes(), atStop) << "nothing plays after the stop";
  EXPECT_TRUE(e.ESStop(h)) << "stopping twice is harmless";
  ASSERT_TRUE(e.ESClose(h));
  EXPECT_EQ(e.ESGetPlayerMode(h), ES_MODE_CLOSED);
  // Two runs that reached their end and the one cut short by the stop make three.
  EXPECT_EQ(sink.dones(), 3) << "every output was released";

  // From stopped, InitStream + Play starts again; Close works from every mode.
  ASSERT_TRUE(e.ESOpen(h));
  ASSERT_TRUE(e.ESInitStream(h));
  ASSERT_TRUE(e.ESPlay(h));
  ASSERT_TRUE(e.ESPause(h));
  EXPECT_EQ(e.ESGetPlayerMode(h), ES_MODE_PAUSED);
  ASSERT_TRUE(e.ESClose(h));
  EXPECT_EQ(e.ESGetPlayerMode(h), ES_MODE_CLOSED);
  EXPECT_TRUE(e.ESClose(h));
}

TEST_F(EngineModes, WavFileReplayIsIdentical) {
  const EngineApi& e = Engine();
  EngineHandle h;
  ASSERT_TRUE(OpenFor(h, mp3(), ES_OUTPUT_FILE, dir.File("a.wav")));
  ASSERT_TRUE(e.ESPlay(h));
  ASSERT_TRUE(WaitForMode(h, ES_MODE_ENDED, 10s));
  // The file is complete as soon as the mode says 3, before any close.
  WavData first = ReadWav(dir.File("a.wav"));
  ASSERT_TRUE(first.valid);
  // The new name is set without closing the handle, and the next ESInitStream picks it up.
  ASSERT_TRUE(e.ESSetOutputName(h, dir.File("b.wav").c_str()));
  ASSERT_TRUE(e.ESInitStream(h));
  ASSERT_TRUE(e.ESPlay(h));
  ASSERT_TRUE(WaitForMode(h, ES_MODE_ENDED, 10s));
  ASSERT_TRUE(e.ESClose(h));
  WavData second = ReadWav(dir.File("b.wav"));
  ASSERT_TRUE(second.valid);
  EXPECT_TRUE(first.pcm == second.pcm);
}

TEST_F(EngineModes, StoppedWavFileIsStillValid) {
  const EngineApi& e = Engine();
  EngineHandle h;
  ASSERT_TRUE(OpenFor(h, mp3(), ES_OUTPUT_FILE, dir.File("s.wav")));
  ASSERT_TRUE(e.ESPlay(h));
  ASSERT_TRUE(e.ESStop(h));
  ASSERT_TRUE(e.ESClose(h));
  WavData wav = ReadWav(dir.File("s.wav"));
  EXPECT_TRUE(wav.valid);
  // The stop may fall anywhere in the track, so no length is expected, only whole 4-byte frames;
  // no samples at all would pass too.
  EXPECT_EQ(wav.pcm.size() % 4, 0u);
}

}  // namespace
}  // namespace enginetest
