// The callback modes: input read through the input callbacks plays like the file, and a
// callback that refuses is reported with the output's code.
#include <gtest/gtest.h>

#include <cstring>

#include "support/engine_fixture.h"
#include "support/media.h"

namespace enginetest {
namespace {

using namespace std::chrono_literals;

// Serves a file from memory through the input callbacks, optionally without seeking.
struct MemoryCallbacks {
  std::vector<uint8_t> bytes;
  // Stays between 0 and bytes.size(): Open resets it, Seek checks its target and Read advances by
  // no more than what is left.
  size_t at = 0;
  // Looked at only in Register, so a test must change it before registering.
  bool seekable = true;
  int opens = 0, closes = 0;

  static ESBool ES_CALL Open(void* user) {
    auto* self = static_cast<MemoryCallbacks*>(user);
    self->at = 0;
    // The comma expression counts the call and then returns 1, the answer for success.
    return ++self->opens, 1;
  }
  static ESBool ES_CALL Close(void* user) {
    return ++static_cast<MemoryCallbacks*>(user)->closes, 1;
  }
  static ESBool ES_CALL Size(void* user, int32_t* bytes) {
    *bytes = static_cast<int32_t>(static_cast<MemoryCallbacks*>(user)->bytes.size());
    return 1;
  }
  static ESBool ES_CALL Seek(void* user, int32_t offset) {
    auto* self = static_cast<MemoryCallbacks*>(user);
    // An offset equal to the size is allowed and means the end. Anything beyond it would make the
    // unsigned subtraction in Read wrap round to a huge count.
    if (offset < 0 || static_cast<size_t>(offset) > self->bytes.size()) return 0;
    self->at = static_cast<size_t>(offset);
    return 1;
  }
  static ESBool ES_CALL Read(void* user, void* buffer, int32_t bytes, int32_t* got) {
    auto* self = static_cast<MemoryCallbacks*>(user);
    // At the end of the data this is 0, and the call still succeeds: the end shows as zero bytes
    // delivered, not as a refusal.
    size_t n = std::min(static_cast<size_t>(bytes), self->bytes.size() - self->at);
    std::memcpy(buffer, self->bytes.data() + self->at, n);
    self->at += n;
    *got = static_cast<int32_t>(n);
    return 1;
  }
  void Register(ESHandle h) {
    // The engine gets this object's address as the user pointer, so the object must neither move
    // nor die while the handle can still call back. A null seek callback is how unseekable input
    // is declared.
    Engine().ESSetInCB(h, Open, Close, Size, seekable ? Seek : nullptr, Read, this);
  }
};

class CallbackModes : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTool("sox") || !HaveTool("lame")) GTEST_SKIP() << "needs sox and lame";
    ToneRecipe tone;
    tone.seconds = 1;
    ASSERT_TRUE(MakeTone(tone, dir.File("t.wav"), dir.File("t.mp3")));
    ASSERT_TRUE(DecodeToWav(dir.File("t.mp3"), dir.File("reference.wav")));
    // The reference is the engine's own decoding of the file by name, so the tests compare two
    // ways through the engine and not two decoders.
    reference = ReadWav(dir.File("reference.wav")).pcm;
    input.bytes = ReadFile(dir.File("t.mp3"));
  }
  TempDir dir;
  std::vector<uint8_t> reference;
  MemoryCallbacks input;
};

TEST_F(CallbackModes, InputCallbacksPlayLikeTheFileAndReplay) {
  const EngineApi& e = Engine();
  EngineHandle h;
  PacedSink sink;
  input.Register(h);
  sink.Register(h);
  ASSERT_TRUE(e.ESSetInputMode(h, ES_INPUT_CALLBACK));
  ASSERT_TRUE(e.ESSetOutputMode(h, ES_OUTPUT_CALLBACK));
  ASSERT_TRUE(e.ESOpen(h));
  int32_t ms = 0;
  ASSERT_TRUE(e.ESGetSize(h, &ms));
  EXPECT_EQ(ms, 1000);
  // The sink is not emptied between the rounds, so its count after round two is twice the
  // reference size.
  for (int round = 1; round <= 2; ++round) {
    ASSERT_TRUE(e.ESInitStream(h));
    ASSERT_TRUE(e.ESPlay(h));
    ASSERT_TRUE(WaitForMode(h, ES_MODE_ENDED, 10s));
    EXPECT_EQ(sink.ReceivedBytes(), round * reference.size());
  }
  std::vector<uint8_t> got = sink.Received();
  EXPECT_TRUE(std::equal(reference.begin(), reference.end(), got.begin()));
  // The second playing starts right behind the first, at offset reference.size(), and must hold
  // the same bytes.
  EXPECT_TRUE(std::equal(reference.begin(), reference.end(),
                         got.begin() + static_cast<long>(reference.size())));
  ASSERT_TRUE(e.ESClose(h));
  // One open and one close for two playings: the replay rewinds the input that is already open and
  // does not open it anew.
  EXPECT_EQ(input.opens, 1);
  EXPECT_EQ(input.closes, 1);
}

TEST_F(CallbackModes, UnseekableInputPlaysOnceAndReplaysNothing) {
  const EngineApi& e = Engine();
  EngineHandle h;
  PacedSink sink;
  input.seekable = false;
  input.Register(h);
  sink.Register(h);
  ASSERT_TRUE(e.ESSetInputMode(h, ES_INPUT_CALLBACK));
  ASSERT_TRUE(OpenFor(h, "", ES_OUTPUT_CALLBACK, ""));
  ASSERT_TRUE(e.ESPlay(h));
  ASSERT_TRUE(WaitForMode(h, ES_MODE_ENDED, 10s));
  EXPECT_TRUE(sink.Received() == reference);
  // The position call succeeds although the input cannot go back. What matters here is that the
  // following start and play still reach the ended mode.
  ASSERT_TRUE(e.ESSetPos(h, 500));
  ASSERT_TRUE(e.ESInitStream(h));
  ASSERT_TRUE(e.ESPlay(h));
  EXPECT_TRUE(WaitForMode(h, ES_MODE_ENDED, 10s)) << "a replay that cannot rewind ends, not hangs";
}

// Turns away every piece of sound, so playback fails only once it tries to deliver something.
ESBool ES_CALL Refuse(void*, const void*, int32_t) {
  return 0;
}
// Turns away the init action alone and accepts the others, so the failure comes at the start of
// the stream, before any sound is offered.
ESBool ES_CALL RefuseInit(void*, int32_t action, int32_t, int32_t, int32_t) {
  return action == ES_OUTPUT_ACTION_INIT ? 0 : 1;
}
ESBool ES_CALL Accept(void*, int32_t, int32_t, int32_t, int32_t) {
  return 1;
}

TEST_F(CallbackModes, RefusingOutputCallbacksAreOutputFailures) {
  const EngineApi& e = Engine();
  EngineHandle h;
  ASSERT_TRUE(e.ESSetOutCB(h, Refuse, RefuseInit, nullptr));
  ASSERT_TRUE(e.ESSetInputName(h, dir.File("t.mp3").c_str()));
  ASSERT_TRUE(e.ESSetOutputMode(h, ES_OUTPUT_CALLBACK));
  ASSERT_TRUE(e.ESOpen(h));
  // Opening succeeds because the output is first asked at ESInitStream, where RefuseInit says no.
  EXPECT_FALSE(e.ESInitStream(h));
  EXPECT_EQ(e.ESLastError(h), ES_ERR_OUTPUT);

  // The same open handle takes new callbacks and can start after the refusal. Now init passes and
  // the data callback fails, which moves the error into playback.
  ASSERT_TRUE(e.ESSetOutCB(h, Refuse, Accept, nullptr));
  ASSERT_TRUE(e.ESInitStream(h));
  ASSERT_TRUE(e.ESPlay(h));
  ASSERT_TRUE(WaitForMode(h, ES_MODE_ENDED, 10s)) << "a device that fails ends the track";
  EXPECT_EQ(e.ESLastError(h), ES_ERR_OUTPUT);
}

// The end by a failed device is reported once more, by the next start, so that a caller that
// only watches for the end learns of it; closing and opening in between keeps it, a stop forgets
// it.
TEST_F(CallbackModes, AFailedDeviceIsReportedOnceByTheNextStart) {
  const EngineApi& e = Engine();
  EngineHandle h;
  ASSERT_TRUE(e.ESSetOutCB(h, Refuse, Accept, nullptr));
  ASSERT_TRUE(OpenFor(h, dir.File("t.mp3"), ES_OUTPUT_CALLBACK, ""));
  ASSERT_TRUE(e.ESPlay(h));
  ASSERT_TRUE(WaitForMode(h, ES_MODE_ENDED, 10s));

  // No ESInitStream comes between the failed end and this close, so the failure is still waiting
  // to be reported.
  ASSERT_TRUE(e.ESClose(h));
  ASSERT_TRUE(e.ESOpen(h));
  EXPECT_FALSE(e.ESInitStream(h)) << "the failure, reported";
  EXPECT_EQ(e.ESLastError(h), ES_ERR_OUTPUT);
  // The refused start leaves the handle open but not ready, so the caller can simply call
  // ESInitStream again.
  EXPECT_EQ(e.ESGetPlayerMode(h), ES_MODE_OPEN);
  ASSERT_TRUE(e.ESInitStream(h)) << "reported once only";
  ASSERT_TRUE(e.ESPlay(h));
  // This second playing fails as the first did and leaves a new failure waiting; without it the
  // stop below would have nothing to forget.
  ASSERT_TRUE(WaitForMode(h, ES_MODE_ENDED, 10s));

  ASSERT_TRUE(e.ESStop(h));
  EXPECT_TRUE(e.ESInitStream(h)) << "a stop forgets it";
}

}  // namespace
}  // namespace enginetest
