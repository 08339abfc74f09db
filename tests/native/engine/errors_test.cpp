// Failures reach the caller as a failed result and the documented code in ESLastError, and leave
// the handle in a mode from which it still works.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "support/engine_fixture.h"
#include "support/media.h"

namespace enginetest {
namespace {

// One way to spoil the input. make gets the case's folder and the path that will be opened; name
// also becomes the test's suffix, so it has to be unique and hold only letters, digits and
// underscores.
struct BadInput {
  const char* name;
  std::function<void(const TempDir&, const std::string& path)> make;
};

// gtest prints a parameter through this operator; without it a failure would show the struct's raw
// bytes.
std::ostream& operator<<(std::ostream& out, const BadInput& c) {
  return out << c.name;
}

class BadInputRefusedAtOpen : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputRefusedAtOpen, WithInputFailure) {
  TempDir dir;
  std::string path = dir.File("x.mp3");
  GetParam().make(dir, path);
  EngineHandle h;
  // The name is accepted whatever lies at the path; the refusal is expected only from ESOpen.
  ASSERT_TRUE(Engine().ESSetInputName(h, path.c_str()));
  EXPECT_FALSE(Engine().ESOpen(h));
  EXPECT_EQ(Engine().ESLastError(h), ES_ERR_INPUT);
  EXPECT_EQ(Engine().ESGetPlayerMode(h), ES_MODE_CLOSED) << "nothing is left open";
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BadInputRefusedAtOpen,
    ::testing::Values(
        BadInput{"missing", [](const TempDir&, const std::string&) {}},
        BadInput{"empty", [](const TempDir&, const std::string& p) { WriteFile(p, {}); }},
        BadInput{"folder", [](const TempDir&,
                              const std::string& p) { std::filesystem::create_directory(p); }},
        BadInput{
            "random_bytes",
            [](const TempDir&, const std::string& p) { WriteFile(p, RandomBytes(200000, 3)); }},
        BadInput{"zeros",
                 [](const TempDir&, const std::string& p) {
                   // An MPEG audio frame header begins with eleven set bits, so a run of zeros
                   // holds no frame.
                   WriteFile(p, std::vector<uint8_t>(100000, 0));
                 }},
        BadInput{"text",
                 [](const TempDir&, const std::string& p) {
                   std::string text(50000, 'x');
                   WriteFile(p, std::vector<uint8_t>(text.begin(), text.end()));
                 }},
        BadInput{"wav_renamed",
                 [](const TempDir& d, const std::string& p) {
                   // A failed ASSERT_EQ returns without a value, which is why make returns void.
                   // It leaves only the lambda: the test is marked failed, but its body still goes
                   // on to the open.
                   ASSERT_EQ(Run("sox -q -n -r 44100 -c 2 -b 16 '" + d.File("t.wav") +
                                 "' synth 2 sine 440"),
                             0);
                   std::filesystem::rename(d.File("t.wav"), p);
                 }}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

// What a child that tried to open a file tells the test.
struct OpenAttempt {
  // When this is false the child never tried the open, and the two fields below are still zero.
  // The struct crosses the pipe as raw bytes, so it must hold no pointers or strings.
  bool capabilitiesDropped;
  bool opened;
  int32_t error;
};

// Gives up every capability of this process (effective, permitted, inheritable), so that root
// is held to a file's permissions like anyone else.
bool DropAllCapabilities() {
  // The 0 is the pid and means the calling thread.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  // Version 3 splits each 64-bit capability set over two 32-bit elements, so both must be zero for
  // the sets to be empty.
  __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
  return syscall(SYS_capset, &header, none) == 0;
}

// A pipe may hand over fewer bytes than asked for, so this reads on until size is used up: 8 bytes
// arriving as 3 and 5 take two rounds. End of file or an error before that gives false, with the
// buffer perhaps partly filled.
bool ReadWhole(int fd, void* into, size_t size) {
  auto* at = static_cast<char*>(into);
  while (size > 0) {
    const ssize_t n = read(fd, at, size);
    if (n <= 0) return false;
    at += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// root reads whatever the permissions say; without its capabilities it is refused like anyone.
// The open runs in a child that gives them up: dropped, they cannot be taken back, and the other
// cases of this process keep theirs.
TEST(EngineErrors, UnreadableFileIsAnInputFailure) {
  TempDir dir;
  ToneRecipe tone;
  ASSERT_TRUE(MakeTone(tone, dir.File("t.wav"), dir.File("t.mp3")));
  // The file is a good MP3 with no permission bits left, so only the permissions can make the open
  // fail.
  chmod(dir.File("t.mp3").c_str(), 0);
  Engine();  // loaded before the child starts, so that a missing module fails here, in the open
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(report[0]);
    OpenAttempt attempt{};
    // A user other than root has nothing to drop and counts as done; DropAllCapabilities runs only
    // for root.
    attempt.capabilitiesDropped = geteuid() != 0 || DropAllCapabilities();
    if (attempt.capabilitiesDropped) {
      EngineHandle h;
      Engine().ESSetInputName(h, dir.File("t.mp3").c_str());
      attempt.opened = Engine().ESOpen(h);
      // Read while h still exists, since the handle's scope ends with this block.
      attempt.error = Engine().ESLastError(h);
    }
    const bool written = write(report[1], &attempt, sizeof attempt) == sizeof attempt;
    // _exit skips the destructors, dir's among them, and does not flush stdio buffers copied from
    // the parent, so the child never runs on into the rest of the test program.
    _exit(written ? 0 : 1);
  }
  // The parent must close its own write end: otherwise, if the child died without reporting,
  // ReadWhole would never see end of file and would wait for ever.
  close(report[1]);
  OpenAttempt attempt{};
  const bool read = ReadWhole(report[0], &attempt, sizeof attempt);
  close(report[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // WIFEXITED comes first because WEXITSTATUS means something only for a child that exited by
  // itself, not for one killed by a signal.
  ASSERT_TRUE(read && WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the child reported nothing";
  ASSERT_TRUE(attempt.capabilitiesDropped) << "root's capabilities could not be dropped";
  EXPECT_FALSE(attempt.opened);
  EXPECT_EQ(attempt.error, ES_ERR_INPUT);
}

using WithTone = ToneCase;

TEST_F(WithTone, OutputThatCannotBeOpenedFailsAtInitStream) {
  EngineHandle h;
  ASSERT_TRUE(Engine().ESSetInputName(h, mp3().c_str()));
  ASSERT_TRUE(Engine().ESOpen(h));
  // Every round uses the same open handle, so each failure also has to leave it fit for the next
  // attempt.
  for (const std::string& bad : {dir.File("no/such/folder/out.wav"), dir.Path(), std::string()}) {
    ASSERT_TRUE(Engine().ESSetOutputMode(h, ES_OUTPUT_FILE));
    ASSERT_TRUE(Engine().ESSetOutputName(h, bad.c_str()));
    EXPECT_FALSE(Engine().ESInitStream(h)) << bad;
    EXPECT_EQ(Engine().ESLastError(h), ES_ERR_OUTPUT) << bad;
    EXPECT_EQ(Engine().ESGetPlayerMode(h), ES_MODE_OPEN) << "the file stays open";
  }
  // The output mode is still ES_OUTPUT_FILE from the loop; only the name changes.
  ASSERT_TRUE(Engine().ESSetOutputName(h, "/dev/null"));
  EXPECT_TRUE(Engine().ESInitStream(h)) << "a good output afterwards works";
}

TEST_F(WithTone, CallsInTheWrongModeAreModeErrors) {
  EngineHandle h;
  const EngineApi& e = Engine();
  int32_t value = 0;
  // Nothing open.
  EXPECT_FALSE(e.ESInitStream(h));
  EXPECT_EQ(e.ESLastError(h), ES_ERR_MODE);
  EXPECT_FALSE(e.ESPlay(h));
  EXPECT_FALSE(e.ESPause(h));
  EXPECT_FALSE(e.ESResume(h));
  EXPECT_FALSE(e.ESGetPos(h, &value));
  EXPECT_FALSE(e.ESGetSize(h, &value));
  EXPECT_EQ(e.ESLastError(h), ES_ERR_MODE);
  // Open, output not prepared.
  ASSERT_TRUE(OpenFor(h, mp3(), ES_OUTPUT_FILE, "/dev/null"));
  // Closing and opening again by hand gives an open file for which ESInitStream has not been
  // called since.
  ASSERT_TRUE(e.ESClose(h));
  e.ESSetInputName(h, mp3().c_str());
  ASSERT_TRUE(e.ESOpen(h));
  EXPECT_FALSE(e.ESOpen(h)) << "open twice";
  EXPECT_EQ(e.ESLastError(h), ES_ERR_MODE);
  EXPECT_FALSE(e.ESPlay(h)) << "play before InitStream";
  EXPECT_EQ(e.ESLastError(h), ES_ERR_MODE);
  // A success does not clear the last error.
  EXPECT_TRUE(e.ESGetSize(h, &value));
  // The code still stems from the refused ESPlay, so a caller should consult it only after a call
  // has failed.
  EXPECT_EQ(e.ESLastError(h), ES_ERR_MODE);
}

TEST(EngineErrors, InvalidHandleIsRefusedEverywhere) {
  const EngineApi& e = Engine();
  const ESHandle bad = 0x7fff1234;
  int32_t a = 0, b = 0, c = 0;
  EXPECT_FALSE(e.ESOpen(bad));
  EXPECT_FALSE(e.ESPlay(bad));
  EXPECT_FALSE(e.ESGetInfo1(bad, &a, &b, &c));
  EXPECT_FALSE(e.ESDeInitModule(bad));
  EXPECT_FALSE(e.ESDeInitModule(0));
  // This call returns a mode and has no failed result, so an unknown handle reads as closed and
  // only ESLastError tells the difference.
  EXPECT_EQ(e.ESGetPlayerMode(bad), ES_MODE_CLOSED);
  EXPECT_EQ(e.ESLastError(bad), ES_ERR_HANDLE);
  EXPECT_EQ(e.ESLastError(0), ES_ERR_HANDLE);

  ESHandle gone = e.ESInitModule();
  ASSERT_NE(gone, 0u);
  ASSERT_TRUE(e.ESDeInitModule(gone));
  EXPECT_EQ(e.ESLastError(gone), ES_ERR_HANDLE) << "a freed handle is not reused at once";
}

TEST(EngineErrors, UnsupportedSettingValuesAreRefused) {
  EngineHandle h;
  const EngineApi& e = Engine();
  // The calls run in order while the array is being filled, before the loop looks at any result.
  // The one ESLastError check after the loop therefore sees the code left by the last refusal.
  struct Call {
    const char* what;
    ESBool result;
  } calls[] = {
      {"input mode 7", e.ESSetInputMode(h, 7)},   {"output mode -1", e.ESSetOutputMode(h, -1)},
      {"priority 3", e.ESSetPriority(h, 3)},      {"one buffer", e.ESSetBuffers(h, 1, 16384)},
      {"tiny buffers", e.ESSetBuffers(h, 8, 16)}, {"negative limit", e.ESSetLimits(h, -5, 0)},
      {"negative device", e.ESSetDevNum(h, -2)},
  };
  for (const Call& call : calls) {
    EXPECT_FALSE(call.result) << call.what;
  }
  EXPECT_EQ(e.ESLastError(h), ES_ERR_NOT_IMPLEMENTED);
  // The accepted levels are not one range: 2 and 15 pass, while 3, which lies between them, was
  // refused above.
  for (int32_t level : {-15, -2, -1, 0, 1, 2, 15}) EXPECT_TRUE(e.ESSetPriority(h, level)) << level;
  // Both numbers appear above in refused pairs, 8 with 16 and 16384 with 1, so each of those
  // refusals was due to the other argument.
  EXPECT_TRUE(e.ESSetBuffers(h, 8, 16384));
}

TEST_F(WithTone, MissingCallbacksInCallbackModes) {
  const EngineApi& e = Engine();
  EngineHandle h;
  ASSERT_TRUE(e.ESSetInputMode(h, ES_INPUT_CALLBACK));
  EXPECT_FALSE(e.ESOpen(h));
  EXPECT_EQ(e.ESLastError(h), ES_ERR_CALLBACK);

  // The same handle goes on after the refused open, now with a file, to reach the output side.
  ASSERT_TRUE(e.ESSetInputMode(h, ES_INPUT_FILE));
  ASSERT_TRUE(e.ESSetInputName(h, mp3().c_str()));
  ASSERT_TRUE(e.ESOpen(h));
  ASSERT_TRUE(e.ESSetOutputMode(h, ES_OUTPUT_CALLBACK));
  // ESSetOutputMode accepts the mode without a callback; the lack is reported only here.
  EXPECT_FALSE(e.ESInitStream(h));
  EXPECT_EQ(e.ESLastError(h), ES_ERR_CALLBACK);
}

// The text queries: length first, then the text into a buffer of exactly length + 1.
TEST(EngineTexts, TwoCallQuery) {
  const EngineApi& e = Engine();
  for (auto query : {e.ESGetName, e.ESGetExts, e.ESGetAbout, e.ESGetVersion}) {
    // Starts at -1 so that a positive value afterwards proves the query wrote it.
    int32_t length = -1;
    ASSERT_TRUE(query(nullptr, &length));
    ASSERT_GT(length, 0);
    std::string text(static_cast<size_t>(length) + 1, '#');
    // With a length of 5 the buffer has 6 bytes: a capacity of 5 is refused, 6 is accepted.
    int32_t capacity = length;  // one short of the terminator
    EXPECT_FALSE(query(text.data(), &capacity));
    EXPECT_EQ(text[0], '#') << "a refused call writes nothing";
    capacity = length + 1;
    ASSERT_TRUE(query(text.data(), &capacity));
    EXPECT_EQ(text[static_cast<size_t>(length)], '\0');
    // Equal lengths show that no terminator comes earlier in the text.
    EXPECT_EQ(std::strlen(text.c_str()), static_cast<size_t>(length));
    EXPECT_FALSE(query(nullptr, nullptr));
  }
  int32_t length = 0;
  e.ESGetExts(nullptr, &length);
  std::string exts(static_cast<size_t>(length) + 1, '\0');
  // The query reported the length without the terminator, but as a capacity the number has to
  // include it.
  length += 1;
  e.ESGetExts(exts.data(), &length);
  EXPECT_NE(exts.find("*.mp3"), std::string::npos);
}

}  // namespace
}  // namespace enginetest
