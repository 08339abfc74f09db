// The Windows build of the module, loaded by a Windows program under Wine: undecorated exports,
// Unicode file names, the same decoding as mpg123, the error codes, and waveOut's modes.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "engine_api.h"
#include "engine_location.h"
#include "files.h"

namespace enginetest {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// ADD_FAILURE records the loader's message but does not stop anything by itself. A reference must
// be returned and there is no module to refer to, so the whole program ends here rather than
// letting each later test call through null.
const EngineApi& Engine() {
  std::string error;
  const EngineApi* api = LoadEngine(ModuleBesideExe(), &error);
  if (!api) {
    ADD_FAILURE() << error;
    std::abort();
  }
  return *api;
}

// Ties an engine handle to a scope, so that an ASSERT that returns early from a test still ends
// the module. The conversion operator lets the object stand wherever an entry takes an ESHandle.
class Handle {
 public:
  Handle() : h_(Engine().ESInitModule()) {}
  ~Handle() { Engine().ESDeInitModule(h_); }
  operator ESHandle() const { return h_; }

 private:
  ESHandle h_;
};

// Polls every 2 ms and compares the low byte of the mode alone, so higher bits in the returned
// value do not hide a match. False means that the deadline passed without the mode being seen.
bool WaitForMode(ESHandle h, int32_t mode, std::chrono::milliseconds deadline) {
  auto until = Clock::now() + deadline;
  while (Clock::now() < until) {
    if ((Engine().ESGetPlayerMode(h) & 0xff) == mode) return true;
    std::this_thread::sleep_for(2ms);
  }
  return false;
}

double MsSince(Clock::time_point started) {
  return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
}

std::string TempFolder() {
  char path[MAX_PATH];
  GetTempPathA(MAX_PATH, path);
  // The process id keeps programs that run at the same time apart. Tests within one process share
  // the folder: a second call finds it already made, and CreateDirectoryA's failure then does not
  // matter.
  std::string folder = std::string(path) + "elamp-win32-" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(folder.c_str(), nullptr);
  // Ends in a backslash, so callers append a bare file name.
  return folder + "\\";
}

// Gives an empty string when the variable is unset, which callers can test for in order to skip.
// The folder is joined with a forward slash, which Windows file calls also take.
std::string Media(const char* name) {
  const char* folder = std::getenv("PINEWINK_ENGINE_MEDIA");
  return folder ? std::string(folder) + "/" + name : std::string();
}

TEST(EngineWin32, ExportsEveryEntryByItsPlainName) {
  EXPECT_EQ(Engine().bound, kEveryEntry);
  // GetModuleHandleW finds a module that is already loaded and loads nothing itself, so Engine()
  // has to have run first, as it does in the line above.
  HMODULE module = GetModuleHandleW(L"elamp.esp");
  ASSERT_NE(module, nullptr);
  // The 32-bit stdcall convention decorates a name with the byte count of its arguments: one
  // 4-byte handle gives "@4". Both spellings, with and without the leading underscore, must be
  // absent.
  EXPECT_EQ(GetProcAddress(module, "_ESOpen@4"), nullptr) << "no decorated names";
  EXPECT_EQ(GetProcAddress(module, "ESOpen@4"), nullptr);
}

// Each with the reason the engine gives: what it was doing and, where the system said, why.
TEST(EngineWin32, BadInputsAreInputFailures) {
  std::string folder = TempFolder();
  WriteFile(folder + "empty.mp3", {});
  WriteFile(folder + "random.mp3", RandomBytes(100000, 5));
  CreateDirectoryA((folder + "x.mp3").c_str(), nullptr);
  const struct {
    const char* name;
    std::string reasonStart;
  } inputs[] = {
      {"missing.mp3", "opening the file: No such file or directory"},
      {"empty.mp3", "the file is empty"},
      {"random.mp3", "no MPEG audio found: "},
      {"x.mp3", "opening the file: Permission denied"},  // what the C runtime says of a folder
  };
  for (const auto& input : inputs) {
    Handle h;
    // Setting the name succeeds even for a file that is missing; the refusal is expected from
    // ESOpen.
    ASSERT_TRUE(Engine().ESSetInputName(h, (folder + input.name).c_str()));
    EXPECT_FALSE(Engine().ESOpen(h)) << input.name;
    EXPECT_EQ(Engine().ESLastError(h), ES_ERR_INPUT) << input.name;
    // Compares the start of the reason alone, because some reasons go on with detail after the
    // colon, as for random.mp3. The full text is printed when the start differs.
    EXPECT_EQ(ReasonOf(Engine(), h).substr(0, input.reasonStart.size()), input.reasonStart)
        << input.name << ": " << ReasonOf(Engine(), h);
    EXPECT_EQ(Engine().ESGetPlayerMode(h), ES_MODE_CLOSED) << input.name;
  }
}

// A device asked for by a name or a number the system does not have is refused with the names
// it was asked by.
TEST(EngineWin32, AnUnknownDeviceIsNamedInTheReason) {
  const std::string mp3 = Media("tone.mp3");
  if (mp3.empty()) GTEST_SKIP() << "PINEWINK_ENGINE_MEDIA is not set (ctest sets it)";
  for (int32_t mode : {ES_OUTPUT_MMSYSTEM, ES_OUTPUT_DIRECTSOUND}) {
    Handle h;
    ASSERT_TRUE(Engine().ESSetInputName(h, mp3.c_str()));
    // Opening the input succeeds, and so does naming the device below. The unknown name is refused
    // when the output is started, which is why the error is looked for after Starts.
    ASSERT_TRUE(Engine().ESOpen(h));
    ASSERT_TRUE(Engine().ESSetOutputMode(h, mode));
    ASSERT_TRUE(Engine().ESSetOutputDev(h, "No Such Speakers"));
    EXPECT_FALSE(Starts(Engine(), h)) << mode;
    EXPECT_EQ(Engine().ESLastError(h), ES_ERR_OUTPUT) << mode;
    EXPECT_EQ(ReasonOf(Engine(), h), "no device is named \"No Such Speakers\"") << mode;
  }
}

struct MediaCase {
  const char* input;
  const char* reference;
};

// GoogleTest prints a parameter through this operator. Without it, a failing case would be shown
// as the raw bytes of two pointers.
std::ostream& operator<<(std::ostream& out, const MediaCase& c) {
  return out << c.input;
}

class WithMedia : public ::testing::TestWithParam<MediaCase> {
 protected:
  // A skip in SetUp also keeps the test body from running, so the body can use Media without
  // checking for an empty path.
  void SetUp() override {
    if (!std::getenv("PINEWINK_ENGINE_MEDIA"))
      GTEST_SKIP() << "PINEWINK_ENGINE_MEDIA is not set (ctest sets it)";
  }
};

// Decoding under Windows gives what mpg123 gives on Linux, also from a file whose name is
// outside every ANSI code page.
TEST_P(WithMedia, DecodesLikeMpg123) {
  std::string input = Media(GetParam().input);
  std::string reference = Media(GetParam().reference);
  std::string out = TempFolder() + "decoded.wav";
  Handle h;
  ASSERT_TRUE(Engine().ESSetInputName(h, input.c_str()));
  ASSERT_TRUE(Engine().ESSetOutputMode(h, ES_OUTPUT_FILE));
  ASSERT_TRUE(Engine().ESSetOutputName(h, out.c_str()));
  ASSERT_TRUE(Engine().ESOpen(h)) << Engine().ESLastError(h);
  ASSERT_TRUE(Engine().ESInitStream(h)) << Engine().ESLastError(h);
  ASSERT_TRUE(Engine().ESPlay(h));
  ASSERT_TRUE(WaitForMode(h, ES_MODE_ENDED, 30s));
  // Closes the input before the output file is read back, so that ReadWav does not look at it
  // while the engine is still at work on it.
  ASSERT_TRUE(Engine().ESClose(h));
  WavData decoded = ReadWav(out), expected = ReadWav(reference);
  ASSERT_TRUE(expected.valid) << reference;
  ASSERT_TRUE(decoded.valid);
  EXPECT_EQ(decoded.rate, expected.rate);
  EXPECT_EQ(decoded.channels, expected.channels);
  // The sizes must agree before the contents are compared, so lost or extra samples at either end
  // are reported as a length. The contents must then be equal, with no tolerance for rounding.
  ASSERT_EQ(decoded.pcm.size(), expected.pcm.size());
  EXPECT_TRUE(decoded.pcm == expected.pcm);
}

// The last case is compared with the tone's reference: the unusual file name is what it tries, not
// other music.
INSTANTIATE_TEST_SUITE_P(Files, WithMedia,
                         ::testing::Values(MediaCase{"tone.mp3", "tone.ref.wav"},
                                           MediaCase{"mono8k.mp3", "mono8k.ref.wav"},
                                           MediaCase{"tön ёлка 松.mp3", "tone.ref.wav"}));

// Through waveOut and DirectSound: the modes, pause, a stop that is at once, and a prompt
// ESDeInitModule.
class DeviceOutput : public ::testing::TestWithParam<int32_t> {
 protected:
  // ESInitStream does not wait long for the device: the first one a Wine process opens can take
  // seconds while the system's audio comes up, and the music then starts once it is open. Waits
  // until the position has passed `ms`.
  static bool PlaysPast(const EngineApi& e, ESHandle h, int32_t ms) {
    const auto started = Clock::now();
    int32_t position = 0;
    while (MsSince(started) < 30000) {
      // A failed ESGetPos counts as "not there yet" and the loop goes on, as the device may still
      // be opening. The 30 s limit runs from this call, not from ESPlay.
      if (e.ESGetPos(h, &position) && position > ms) {
        std::cout << "[ measured ] past " << ms << " ms of music after " << MsSince(started)
                  << " ms\n";
        return true;
      }
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }
};

TEST_P(DeviceOutput, ModesPauseStopAndDeInit) {
  if (!std::getenv("PINEWINK_NULL_SINK"))
    GTEST_SKIP() << "no sound server: run inside scripts/with-testenv";
  if (!std::getenv("PINEWINK_ENGINE_MEDIA")) GTEST_SKIP() << "PINEWINK_ENGINE_MEDIA is not set";
  const EngineApi& e = Engine();
  // A plain handle instead of the Handle class: the test times ESDeInitModule itself, and Handle's
  // destructor would call it a second time.
  ESHandle h = e.ESInitModule();
  ASSERT_TRUE(e.ESSetInputName(h, Media("tone.mp3").c_str()));
  ASSERT_TRUE(e.ESSetOutputMode(h, GetParam()));
  ASSERT_TRUE(e.ESOpen(h));
  ASSERT_TRUE(e.ESInitStream(h)) << e.ESLastError(h);
  ASSERT_TRUE(e.ESPlay(h));
  // The mode must be "playing" as soon as ESPlay returns, even if the device is not open yet and
  // no music has been heard.
  EXPECT_EQ(e.ESGetPlayerMode(h), ES_MODE_PLAYING);
  ASSERT_TRUE(PlaysPast(e, h, 150)) << "no music";
  int32_t ms = 0;
  ASSERT_TRUE(e.ESPause(h));
  // Gives the position time to settle after the pause. The two readings are then taken 200 ms
  // apart and must be identical, so a clock that still ran would show.
  std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(e.ESGetPos(h, &ms));
  std::this_thread::sleep_for(200ms);
  int32_t later = 0;
  ASSERT_TRUE(e.ESGetPos(h, &later));
  EXPECT_EQ(later, ms) << "paused";
  // The pause came once the position had passed 150 ms, so about that much is expected. The range
  // 100 to 700 leaves room for a small step back and for a slow machine.
  EXPECT_GT(ms, 100);
  EXPECT_LT(ms, 700);
  ASSERT_TRUE(e.ESResume(h));
  auto started = Clock::now();
  // Stops right after resuming, while music is under way. Waiting for the 2 s tone to play out
  // would far exceed the 100 ms allowed.
  ASSERT_TRUE(e.ESStop(h));
  EXPECT_LT(MsSince(started), 100);
  EXPECT_EQ(e.ESGetPlayerMode(h), ES_MODE_STOPPED);
  // After ESStop the input is still open: ESInitStream and ESPlay start it again without another
  // ESOpen.
  ASSERT_TRUE(e.ESInitStream(h));
  ASSERT_TRUE(e.ESPlay(h));
  ASSERT_TRUE(PlaysPast(e, h, 150)) << "no music the second time";
  started = Clock::now();
  // Called while the second run is still playing, so ending the module has to cut the music off as
  // promptly as ESStop did.
  ASSERT_TRUE(e.ESDeInitModule(h));
  EXPECT_LT(MsSince(started), 100);
}

// The function supplies readable test names. GoogleTest accepts letters, digits and underscores
// there, and would otherwise number the cases.
INSTANTIATE_TEST_SUITE_P(Outputs, DeviceOutput,
                         ::testing::Values(ES_OUTPUT_MMSYSTEM, ES_OUTPUT_DIRECTSOUND),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                           return std::string(info.param == ES_OUTPUT_MMSYSTEM ? "waveOut"
                                                                               : "DirectSound");
                         });

TEST(EngineWin32, NulIsTheUnpacedNullOutput) {
  if (!std::getenv("PINEWINK_ENGINE_MEDIA")) GTEST_SKIP() << "PINEWINK_ENGINE_MEDIA is not set";
  Handle h;
  ASSERT_TRUE(Engine().ESSetInputName(h, Media("tone.mp3").c_str()));
  ASSERT_TRUE(Engine().ESSetOutputMode(h, ES_OUTPUT_FILE));
  ASSERT_TRUE(Engine().ESSetOutputName(h, "NUL"));
  ASSERT_TRUE(Engine().ESOpen(h));
  ASSERT_TRUE(Engine().ESInitStream(h));
  auto started = Clock::now();
  ASSERT_TRUE(Engine().ESPlay(h));
  ASSERT_TRUE(WaitForMode(h, ES_MODE_ENDED, 10s));
  // Output paced like a device would need about 2 s for this tone, so an end within 1.5 s shows
  // that nothing waited for real time. The 10 s above merely bounds a run that never ends.
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - started).count(), 1.5)
      << "2 s of music, unpaced";
}

}  // namespace
}  // namespace enginetest
