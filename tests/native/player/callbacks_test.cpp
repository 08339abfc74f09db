// The callbacks InitModule registers reach the player's events, and report failure when no
// handler is attached or the handler throws.
#include <stdexcept>

#include "player_test_support.h"

namespace player_tests {
namespace {

// Plays the engine's part: the recorder invokes the registered callbacks, and the tests check what
// the player's handlers receive and which flag goes back. A handler's true returns as 1 and its
// false as 0. A missing handler, an unknown action, a null result pointer and a thrown exception
// all come back as 0 too, so the engine sees one kind of failure.
TEST_F(InitialisedPlayer, UnattachedEventsReportFailure) {
  char buffer[4] = {};
  int32_t value = 0;
  EXPECT_EQ(recorder.InvokeOutputData(buffer, 4), 0);
  EXPECT_EQ(recorder.InvokeOutputAction(ES_OUTPUT_ACTION_INIT, 44100, 2, 16), 0);
  EXPECT_EQ(recorder.InvokeOutputAction(ES_OUTPUT_ACTION_DONE, 0, 0, 0), 0);
  EXPECT_EQ(recorder.InvokeInputOpen(), 0);
  EXPECT_EQ(recorder.InvokeInputClose(), 0);
  EXPECT_EQ(recorder.InvokeInputGetSize(&value), 0);
  EXPECT_EQ(recorder.InvokeInputSeek(10), 0);
  EXPECT_EQ(recorder.InvokeInputRead(buffer, 4, &value), 0);
}

TEST_F(InitialisedPlayer, EventsReceiveTheEnginesArgumentsAndAnswerIt) {
  // Most handlers append to this string, so the comparison at the end checks arguments and order
  // at once. It also shows that the unknown action 99 reached neither output handler.
  std::string seen;
  player.OnOutput = [&](const void* pcm, int32_t bytes) {
    seen += "out:" + std::string(static_cast<const char*>(pcm), static_cast<size_t>(bytes)) + ";";
    return true;
  };
  player.OnOutputInit = [&](int32_t rate, int32_t channels, int32_t bits) {
    seen += "init:" + std::to_string(rate) + "," + std::to_string(channels) + "," +
            std::to_string(bits) + ";";
    return true;
  };
  player.OnOutputDone = [&] { return seen += "done;", false; };  // the answer passes through
  player.OnInputOpen = [&] { return seen += "open;", true; };
  player.OnInputClose = [&] { return seen += "close;", true; };
  // The size is written through the reference first; the comma operator then makes true the
  // result.
  player.OnInputGetSize = [&](int32_t& bytes) { return bytes = 777, true; };
  player.OnInputSeek = [&](int32_t offset) {
    return seen += "seek:" + std::to_string(offset) + ";", true;
  };
  player.OnInputRead = [&](void* buffer, int32_t bytes, int32_t& bytesRead) {
    static_cast<char*>(buffer)[0] = 'r';
    // One byte fewer than requested, so that 7 for a request of 8 can only be the handler's own
    // count and not the request echoed back.
    bytesRead = bytes - 1;
    return true;
  };

  EXPECT_EQ(recorder.InvokeOutputData("pcm", 3), 1);
  EXPECT_EQ(recorder.InvokeOutputAction(ES_OUTPUT_ACTION_INIT, 44100, 2, 16), 1);
  // This 0 is the handler's own false; the "done;" in the final string tells it apart from an
  // event that was not delivered.
  EXPECT_EQ(recorder.InvokeOutputAction(ES_OUTPUT_ACTION_DONE, 0, 0, 0), 0);
  EXPECT_EQ(recorder.InvokeOutputAction(99, 0, 0, 0), 0);  // an unknown action
  EXPECT_EQ(recorder.InvokeInputOpen(), 1);
  EXPECT_EQ(recorder.InvokeInputClose(), 1);
  int32_t size = 0;
  EXPECT_EQ(recorder.InvokeInputGetSize(&size), 1);
  EXPECT_EQ(size, 777);
  EXPECT_EQ(recorder.InvokeInputGetSize(nullptr), 0);  // nowhere to put the answer
  EXPECT_EQ(recorder.InvokeInputSeek(12), 1);
  char buffer[8] = {};
  int32_t bytesRead = 0;
  EXPECT_EQ(recorder.InvokeInputRead(buffer, 8, &bytesRead), 1);
  EXPECT_EQ(buffer[0], 'r');
  EXPECT_EQ(bytesRead, 7);
  EXPECT_EQ(recorder.InvokeInputRead(buffer, 8, nullptr), 0);

  EXPECT_EQ(seen, "out:pcm;init:44100,2,16;done;open;close;seek:12;");
}

// An exception must not unwind through the engine's C frames on its playback thread.
TEST_F(InitialisedPlayer, AThrowingHandlerReportsFailure) {
  player.OnInputOpen = []() -> bool { throw std::runtime_error("handler failed"); };
  // A thrown int does not derive from std::exception, so catching only standard exceptions would
  // let this one through.
  player.OnOutput = [](const void*, int32_t) -> bool { throw 42; };
  EXPECT_EQ(recorder.InvokeInputOpen(), 0);
  EXPECT_EQ(recorder.InvokeOutputData("x", 1), 0);
}

}  // namespace
}  // namespace player_tests
