// ESLastErrorReason: each failure says what was being done and what the system, the sound server
// or the decoder answered, and the reason lives and dies with the failure that ESLastError
// reports, also when the failure happened on the playback thread.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <thread>

#include "engine/engine_error.h"
#include "support/engine_fixture.h"
#include "support/media.h"
#include "support/private_sound_server.h"

namespace enginetest {
namespace {

using namespace std::chrono_literals;

ESBool ES_CALL Refuse(void*, const void*, int32_t) {
  return 0;
}
ESBool ES_CALL Accept(void*, int32_t, int32_t, int32_t, int32_t) {
  return 1;
}
ESBool ES_CALL RefuseInit(void*, int32_t action, int32_t, int32_t, int32_t) {
  return action == ES_OUTPUT_ACTION_INIT ? 0 : 1;
}

// Sets an environment variable for the scope of a case, and puts back what was there.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedVariable() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

using FailureReason = ToneCase;

struct ReasonCase {
  const char* name;
  // Makes the failure happen on h, with a good MP3 at hand; false when the entry failed.
  std::function<bool(ESHandle h, const std::string& mp3, const TempDir& dir)> fail;
  int32_t code;
  std::string reason;  // the whole reason, or its start when it ends in "..."
};

std::ostream& operator<<(std::ostream& out, const ReasonCase& c) {
  return out << c.name;
}

bool OpenFile(ESHandle h, const std::string& path) {
  return Engine().ESSetInputName(h, path.c_str()) && Engine().ESOpen(h);
}

bool StartsTo(ESHandle h, const std::string& input, int32_t mode, const std::string& name) {
  const EngineApi& e = Engine();
  return e.ESSetInputName(h, input.c_str()) && e.ESOpen(h) && e.ESSetOutputMode(h, mode) &&
         e.ESSetOutputName(h, name.c_str()) && Starts(e, h);
}

class FailureReasons : public FailureReason, public ::testing::WithParamInterface<ReasonCase> {};

TEST_P(FailureReasons, SayWhatWasBeingDoneAndWhatTheSystemAnswered) {
  const ReasonCase& c = GetParam();
  EngineHandle h;
  EXPECT_FALSE(c.fail(h, mp3(), dir)) << "the entry should have failed";
  EXPECT_EQ(Engine().ESLastError(h), c.code);
  const std::string reason = ReasonOf(Engine(), h);
  if (c.reason.size() > 3 && c.reason.compare(c.reason.size() - 3, 3, "...") == 0)
    EXPECT_EQ(reason.substr(0, c.reason.size() - 3), c.reason.substr(0, c.reason.size() - 3))
        << reason;
  else
    EXPECT_EQ(reason, c.reason);
}

std::string Named(const TempDir& dir, const char* name, const std::vector<uint8_t>& content) {
  WriteFile(dir.File(name), content);
  return dir.File(name);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailureReasons,
    ::testing::Values(
        ReasonCase{"missing_file",
                   [](ESHandle h, const std::string&, const TempDir& d) {
                     return OpenFile(h, d.File("nothing-here.mp3"));
                   },
                   ES_ERR_INPUT, "opening the file: No such file or directory"},
        ReasonCase{"empty_file",
                   [](ESHandle h, const std::string&, const TempDir& d) {
                     return OpenFile(h, Named(d, "empty.mp3", {}));
                   },
                   ES_ERR_INPUT, "the file is empty"},
        ReasonCase{"folder",
                   [](ESHandle h, const std::string&, const TempDir& d) {
                     std::filesystem::create_directory(d.File("album.mp3"));
                     return OpenFile(h, d.File("album.mp3"));
                   },
                   ES_ERR_INPUT, "not a regular file"},
        ReasonCase{"no_mpeg_audio",
                   [](ESHandle h, const std::string&, const TempDir& d) {
                     return OpenFile(h, Named(d, "zeros.mp3", std::vector<uint8_t>(100000, 0)));
                   },
                   ES_ERR_INPUT, "no MPEG audio found: ..."},
        ReasonCase{"wav_in_a_missing_folder",
                   [](ESHandle h, const std::string& mp3, const TempDir& d) {
                     return StartsTo(h, mp3, ES_OUTPUT_FILE, d.File("no/such/out.wav"));
                   },
                   ES_ERR_OUTPUT, "making the WAV file: No such file or directory"},
        ReasonCase{"wav_onto_a_folder",
                   [](ESHandle h, const std::string& mp3, const TempDir& d) {
                     return StartsTo(h, mp3, ES_OUTPUT_FILE, d.Path());
                   },
                   ES_ERR_OUTPUT, "making the WAV file: Is a directory"},
        ReasonCase{"callback_output_refuses_the_format",
                   [](ESHandle h, const std::string& mp3, const TempDir&) {
                     Engine().ESSetOutCB(h, Refuse, RefuseInit, nullptr);
                     return StartsTo(h, mp3, ES_OUTPUT_CALLBACK, "");
                   },
                   ES_ERR_OUTPUT, "the output's action callback refused the format"},
        ReasonCase{"no_sound_server",
                   [](ESHandle h, const std::string& mp3, const TempDir& d) {
                     // A server address with nothing behind it: the library's own words.
                     ScopedVariable server("PULSE_SERVER", ("unix:" + d.File("none")).c_str());
                     return StartsTo(h, mp3, ES_OUTPUT_MMSYSTEM, "");
                   },
                   ES_ERR_OUTPUT, "connecting to the sound server: Connection refused"}),
    [](const ::testing::TestParamInfo<ReasonCase>& info) { return std::string(info.param.name); });

// The reason is the last failure's: a success keeps it, the next failure replaces it (with none
// when nothing said why), and reading it is no failure of its own.
TEST_F(FailureReason, BelongsToTheLastFailure) {
  const EngineApi& e = Engine();
  EngineHandle h;
  EXPECT_EQ(ReasonOf(Engine(), h), "") << "before any failure";
  EXPECT_FALSE(OpenFile(h, dir.File("missing.mp3")));
  const std::string missing = ReasonOf(Engine(), h);
  EXPECT_EQ(missing, "opening the file: No such file or directory");

  EXPECT_TRUE(e.ESSetVolume(h, 1000));
  EXPECT_EQ(ReasonOf(Engine(), h), missing) << "a success leaves it";
  EXPECT_EQ(e.ESLastError(h), ES_ERR_INPUT) << "and reading it changed nothing";

  int32_t length = -1;
  ASSERT_TRUE(e.ESLastErrorReason(h, nullptr, &length));
  ASSERT_EQ(length, static_cast<int32_t>(missing.size()));
  std::string text(missing.size() + 1, '#');
  int32_t capacity = length;  // one short of the terminator
  EXPECT_FALSE(e.ESLastErrorReason(h, text.data(), &capacity));
  EXPECT_EQ(text[0], '#') << "a refused call writes nothing";
  EXPECT_EQ(e.ESLastError(h), ES_ERR_INPUT) << "nor does a refused read change the last error";

  EXPECT_FALSE(e.ESPlay(h));
  EXPECT_EQ(e.ESLastError(h), ES_ERR_MODE);
  EXPECT_EQ(ReasonOf(Engine(), h), "") << "a mode error has no reason but its code";

  EXPECT_FALSE(e.ESLastErrorReason(0x7fff1234, nullptr, &length)) << "a bad handle";
  EXPECT_FALSE(e.ESLastErrorReason(h, nullptr, nullptr));
}

// A device that fails on the playback thread gives its reason with the end of the track, and the
// same reason again when the next start reports the failure once more.
TEST_F(FailureReason, OfThePlaybackThreadIsKeptUntilTheNextStartReportsIt) {
  const EngineApi& e = Engine();
  EngineHandle h;
  ASSERT_TRUE(e.ESSetOutCB(h, Refuse, Accept, nullptr));
  ASSERT_TRUE(OpenFor(h, mp3(), ES_OUTPUT_CALLBACK, ""));
  ASSERT_TRUE(e.ESPlay(h));
  ASSERT_TRUE(WaitForMode(h, ES_MODE_ENDED, 10s));
  const std::string refused = "the output's data callback refused the sound";
  EXPECT_EQ(e.ESLastError(h), ES_ERR_OUTPUT);
  EXPECT_EQ(ReasonOf(Engine(), h), refused);

  EXPECT_FALSE(e.ESPause(h)) << "a mode error in between";
  EXPECT_EQ(ReasonOf(Engine(), h), "");
  ASSERT_TRUE(e.ESClose(h));
  ASSERT_TRUE(e.ESOpen(h));
  EXPECT_FALSE(e.ESInitStream(h)) << "the failure, reported by the next start";
  EXPECT_EQ(e.ESLastError(h), ES_ERR_OUTPUT);
  EXPECT_EQ(ReasonOf(Engine(), h), refused);
}

// A sound server that ends mid-track and never comes back: the track waits at its place while
// the playback thread tries again, and ends as an output failure once no device has played for
// two minutes, saying so and what the last try was answered. The engine's rule reads the
// system's clock, so this is a real two minutes (the rule itself, on a clock of its own, is in
// device_retry_test); it waits on nothing but that clock, so it runs beside the other cases.
class DeviceThatStaysAway : public ToneCase {
 protected:
  DeviceThatStaysAway() : ToneCase(4) {}
};

TEST_F(DeviceThatStaysAway, EndsTheTrackAsAnOutputFailureAfterTwoMinutes) {
  if (!HaveTool("pactl")) GTEST_SKIP() << "needs pactl";
  PrivateSoundServer server;
  ASSERT_TRUE(server.Running()) << "the private sound server did not start";
  const EngineApi& e = Engine();
  EngineHandle h;
  ASSERT_TRUE(e.ESSetOutputDev(h, PrivateSoundServer::kSink));
  ASSERT_TRUE(OpenFor(h, mp3(), ES_OUTPUT_MMSYSTEM, ""));
  ASSERT_TRUE(e.ESPlay(h));
  std::this_thread::sleep_for(1s);
  server.Kill();
  const auto killed = std::chrono::steady_clock::now();
  // The last pause between two tries is 4 s; a try at a socket with no server behind it is
  // answered at once.
  ASSERT_TRUE(WaitForMode(h, ES_MODE_ENDED, 150s)) << "the thread never gave up";
  const auto waited = std::chrono::steady_clock::now() - killed;
  EXPECT_GE(waited, 119s) << "gave up before two minutes had passed";
  EXPECT_LE(waited, 130s) << "kept trying well past two minutes";
  EXPECT_EQ(e.ESLastError(h), ES_ERR_OUTPUT);
  EXPECT_EQ(ReasonOf(e, h),
            "no device played for 2 minutes; the last try: connecting to the sound server: "
            "Connection refused");
}

// What a failure caught on the way out of an entry or the playback thread is taken for. A
// standard exception that no part of the engine turned into one of its own (a container's
// length_error, a system_error of the thread library) still says in its own words what went
// wrong.
TEST(FailureOfAnException, KeepsWhatTheExceptionSaid) {
  const struct {
    const char* what;
    std::exception_ptr caught;
    elamp::Failure failure;
  } cases[] = {
      {"an engine error",
       std::make_exception_ptr(elamp::EngineError(ES_ERR_INPUT, "opening the file: Is a directory")),
       {ES_ERR_INPUT, "opening the file: Is a directory"}},
      {"a failed allocation", std::make_exception_ptr(std::bad_alloc()), {ES_ERR_MEMORY, ""}},
      {"a standard exception", std::make_exception_ptr(std::length_error("vector too long")),
       {ES_ERR_INTERNAL, "vector too long"}},
      {"anything else", std::make_exception_ptr(42), {ES_ERR_INTERNAL, ""}},
  };
  for (const auto& c : cases) {
    const elamp::Failure failure = elamp::FailureOf(c.caught, ES_ERR_INTERNAL);
    EXPECT_EQ(failure.code, c.failure.code) << c.what;
    EXPECT_EQ(failure.reason, c.failure.reason) << c.what;
  }
}

}  // namespace
}  // namespace enginetest
