// esplay as a person uses it at a terminal: inside tmux, keys sent as typed, the screen read
// back, the sound recorded from the test environment's null sink.  Space pauses and resumes
// without a gap or a repeat, Right moves what is heard by 5 s, Down lowers the level by a step,
// n plays the next file, and every way out leaves the terminal in the mode it was found in.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/media.h"
#include "support/monitor_recorder.h"
#include "support/pitch_track.h"
#include "support/tone_analysis.h"

namespace enginetest {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Generous: a busy machine makes the cases slower, not red.
constexpr auto kDeadline = 30s;

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
  const auto until = Clock::now() + deadline;
  for (;;) {
    if (condition()) return true;
    if (Clock::now() >= until) return false;
    std::this_thread::sleep_for(50ms);
  }
}

std::string ReadText(const std::string& path) {
  std::vector<uint8_t> bytes = ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

// One tmux server of the case's own (its socket in the case's folder) with one window, which
// runs `command` through a shell script that notes the terminal's mode (stty -g) before and
// after it, and its exit status; the window then stays for the screen to be read.
class TmuxWindow {
 public:
  TmuxWindow(const TempDir& dir, const std::string& command) : dir_(dir) {
    socket_ = dir.File("tmux.socket");
    // The shell outlives a Ctrl+C that ends the program (a trap, not an ignored signal, which
    // the program would inherit).  The status comes last: once it is there, so is the rest.
    WriteText(dir.File("run.sh"), "trap : INT\nstty -g > mode-before\n" + command +
                                      "\nstatus=$?\nstty -g > mode-after\n"
                                      "echo $status > status.tmp && mv status.tmp status\n"
                                      "exec sleep 600\n");
    started_ =
        Run(Tmux("-f /dev/null new-session -d -x 160 -y 40 -c '" + dir.Path() + "' 'sh run.sh'")) ==
        0;
  }
  ~TmuxWindow() { Run(Tmux("kill-server") + " 2>/dev/null"); }
  TmuxWindow(const TmuxWindow&) = delete;
  TmuxWindow& operator=(const TmuxWindow&) = delete;

  bool Started() const { return started_; }
  // tmux's key names: "Space", "Right", "S-Right", "Down", "C-c", "n", "q".
  void SendKeys(const std::string& keys) { Run(Tmux("send-keys " + keys)); }
  std::string Screen() const {
    Run(Tmux("capture-pane -p") + " > '" + dir_.File("screen") + "'");
    return ReadText(dir_.File("screen"));
  }
  bool Finished() const { return !ReadText(dir_.File("status")).empty(); }
  int ExitStatus() const { return std::atoi(ReadText(dir_.File("status")).c_str()); }
  std::string ModeBefore() const { return ReadText(dir_.File("mode-before")); }
  std::string ModeAfter() const { return ReadText(dir_.File("mode-after")); }

  // The status line's last showing: position in whole seconds and whether it says "paused".
  struct Status {
    int positionSeconds = -1;
    bool paused = false;
    std::string volume;
  };
  std::optional<Status> LastStatus() const {
    static const std::regex line(R"((\d+):(\d\d) / \S+  (playing|paused )  volume (\S+))");
    const std::string screen = Screen();
    std::optional<Status> last;
    for (auto it = std::sregex_iterator(screen.begin(), screen.end(), line);
         it != std::sregex_iterator(); ++it) {
      const std::smatch& m = *it;
      last = Status{std::stoi(m[1]) * 60 + std::stoi(m[2]), m[3] == "paused ", m[4]};
    }
    return last;
  }
  bool WaitForPosition(int seconds) const {
    return WaitUntil(
        [&] {
          std::optional<Status> s = LastStatus();
          return s && !s->paused && s->positionSeconds >= seconds;
        },
        kDeadline);
  }
  bool WaitForFinish() const {
    return WaitUntil([&] { return Finished(); }, kDeadline);
  }

 private:
  static void WriteText(const std::string& path, const std::string& text) {
    WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
  }
  std::string Tmux(const std::string& args) const { return "tmux -S '" + socket_ + "' " + args; }

  const TempDir& dir_;
  std::string socket_;
  bool started_ = false;
};

// A file whose pitch tells where it is: second k sounds at 300 + 100 k Hz.
constexpr double kFirstPitch = 300, kPitchStep = 100;

bool MakeSteppedTone(int seconds, const std::string& dir, const std::string& mp3Path) {
  std::string pieces;
  for (int k = 0; k < seconds; ++k) {
    const std::string piece = dir + "/second" + std::to_string(k) + ".wav";
    if (Run("sox -q -n -r 44100 -c 2 -b 16 '" + piece + "' synth 1 sine " +
            std::to_string(static_cast<int>(kFirstPitch + kPitchStep * k)) + " vol 0.5") != 0)
      return false;
    pieces += " '" + piece + "'";
  }
  return Run("sox -q" + pieces + " '" + dir + "/stepped.wav'") == 0 &&
         Run("lame --quiet -b 128 '" + dir + "/stepped.wav' '" + mp3Path + "' >/dev/null 2>&1") ==
             0;
}

// Which second of the stepped file a window comes from; nothing for a window between two.
std::optional<int> SecondOf(const SoundWindow& w, int seconds) {
  if (!w.whole) return std::nullopt;
  const double k = std::round((w.frequency - kFirstPitch) / kPitchStep);
  if (k < 0 || k >= seconds) return std::nullopt;
  if (std::abs(w.frequency - (kFirstPitch + kPitchStep * k)) > 25) return std::nullopt;
  return static_cast<int>(k);
}

// The level of a decoded file's first channel.
double RmsOf(const WavData& wav) {
  double squares = 0;
  size_t count = 0;
  for (size_t i = 0; i + 1 < wav.pcm.size(); i += 2 * static_cast<size_t>(wav.channels)) {
    const double s = static_cast<int16_t>(wav.pcm[i] | wav.pcm[i + 1] << 8);
    squares += s * s;
    ++count;
  }
  return count ? std::sqrt(squares / static_cast<double>(count)) : 0;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

class EsplayAtTheKeyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* name = std::getenv("PINEWINK_NULL_SINK");
    if (!name || !*name)
      GTEST_SKIP() << "PINEWINK_NULL_SINK is not set: run inside scripts/with-testenv";
    for (const char* tool : {"tmux", "parec", "sox", "lame"})
      if (!HaveTool(tool)) GTEST_SKIP() << "needs " << tool;
    sink = name;
  }
  std::string Esplay(const std::string& args) const { return "'" ESPLAY_PATH "' " + args; }
  // Waits until what esplay sent to the sink has reached the recording too.
  void LetTheRecordingCatchUp(MonitorRecorder& recorder) {
    const double until = recorder.RecordedSeconds() + 0.3;
    WaitUntil([&] { return recorder.RecordedSeconds() >= until; }, kDeadline);
  }

  std::string sink;
  TempDir dir;
};

TEST_F(EsplayAtTheKeyboard, SpacePausesAndSpaceAgainGoesOnWithoutAGapOrARepeat) {
  ASSERT_TRUE(MakeSteppedTone(4, dir.Path(), dir.File("t.mp3")));
  MonitorRecorder recorder(sink, dir.File("rec.raw"));
  ASSERT_TRUE(recorder.WaitUntilRecording());
  TmuxWindow tmux(dir, Esplay(dir.File("t.mp3")));
  ASSERT_TRUE(tmux.Started());
  ASSERT_TRUE(tmux.WaitForPosition(1)) << tmux.Screen();

  tmux.SendKeys("Space");
  ASSERT_TRUE(WaitUntil([&] { return tmux.LastStatus() && tmux.LastStatus()->paused; }, kDeadline))
      << tmux.Screen();
  const double pausedAt = recorder.RecordedSeconds();
  ASSERT_TRUE(WaitUntil([&] { return recorder.RecordedSeconds() >= pausedAt + 1.0; }, kDeadline));
  tmux.SendKeys("Space");
  ASSERT_TRUE(tmux.WaitForFinish()) << tmux.Screen();
  EXPECT_EQ(tmux.ExitStatus(), 0) << tmux.Screen();
  LetTheRecordingCatchUp(recorder);

  std::vector<ToneSegment> tones = FindTones(recorder.Stop(), 44100, 2);
  ASSERT_FALSE(tones.empty());
  double heard = 0, longestSilence = 0;
  for (size_t i = 0; i < tones.size(); ++i) {
    heard += tones[i].seconds;
    if (i > 0)
      longestSilence = std::max(longestSilence, tones[i].startSeconds - (tones[i - 1].startSeconds +
                                                                         tones[i - 1].seconds));
  }
  EXPECT_GT(longestSilence, 0.7) << "silent while paused: " << Describe(tones);
  EXPECT_NEAR(heard, 4.0, 0.1) << "the whole file once, nothing left out or played twice: "
                               << Describe(tones);
}

TEST_F(EsplayAtTheKeyboard, RightMovesTheHeardPositionFiveSecondsOn) {
  constexpr int kSeconds = 12;
  ASSERT_TRUE(MakeSteppedTone(kSeconds, dir.Path(), dir.File("t.mp3")));
  MonitorRecorder recorder(sink, dir.File("rec.raw"));
  ASSERT_TRUE(recorder.WaitUntilRecording());
  TmuxWindow tmux(dir, Esplay(dir.File("t.mp3")));
  ASSERT_TRUE(tmux.Started());
  ASSERT_TRUE(tmux.WaitForPosition(2)) << tmux.Screen();
  tmux.SendKeys("Right");
  // The status line shows whole seconds: when it reads 9 the ear may have had only the first
  // moments of second 9. Two seconds past the landing leave a whole second heard after the seek
  // before "q" ends it.
  ASSERT_TRUE(tmux.WaitForPosition(10)) << tmux.Screen();
  tmux.SendKeys("q");
  ASSERT_TRUE(tmux.WaitForFinish()) << tmux.Screen();
  EXPECT_EQ(tmux.ExitStatus(), 0) << tmux.Screen();
  LetTheRecordingCatchUp(recorder);

  // Where each second of the file begins in what was heard: the file's clock minus the
  // listener's is constant while it plays on, and grows by the seek.
  std::vector<SoundWindow> windows = SoundWindows(recorder.Stop(), 44100, 2, 50);
  // A window that holds the end of one second and the start of another may read as a third;
  // a second counts where two windows in a row agree on it.
  struct Heard {
    int second;
    double at;
  };
  std::vector<Heard> heard;
  for (size_t i = 0; i + 1 < windows.size(); ++i) {
    std::optional<int> second = SecondOf(windows[i], kSeconds);
    if (second && second == SecondOf(windows[i + 1], kSeconds))
      heard.push_back({*second, windows[i].heardSeconds});
  }
  std::vector<double> before, after;
  int jumps = 0;
  std::string seen;
  for (size_t i = 1; i < heard.size(); ++i) {
    if (heard[i].second == heard[i - 1].second) continue;
    seen += " " + std::to_string(heard[i].second) + "@" + std::to_string(heard[i].at);
    if (heard[i].second == heard[i - 1].second + 1)
      (jumps ? after : before).push_back(heard[i].second - heard[i].at);
    else
      ++jumps;
  }
  ASSERT_EQ(jumps, 1) << "one seek, forward (second@heard):" << seen;
  ASSERT_FALSE(before.empty()) << seen;
  ASSERT_FALSE(after.empty()) << seen;
  EXPECT_NEAR(Median(after) - Median(before), 5.0, 0.3) << seen;
}

TEST_F(EsplayAtTheKeyboard, VolumeOnTheCommandLineAndDownLowersTheLevelByTheStep) {
  ToneRecipe tone;
  tone.seconds = 10;
  ASSERT_TRUE(MakeTone(tone, dir.File("t.wav"), dir.File("t.mp3")));
  MonitorRecorder recorder(sink, dir.File("rec.raw"));
  ASSERT_TRUE(recorder.WaitUntilRecording());
  TmuxWindow tmux(dir, Esplay("--volume 80 " + dir.File("t.mp3")));
  ASSERT_TRUE(tmux.Started());
  ASSERT_TRUE(tmux.WaitForPosition(1)) << tmux.Screen();
  EXPECT_EQ(tmux.LastStatus()->volume, "80%");
  tmux.SendKeys("Down");
  ASSERT_TRUE(WaitUntil([&] { return tmux.LastStatus()->volume == "75%"; }, kDeadline))
      << tmux.Screen();
  const int loweredAt = tmux.LastStatus()->positionSeconds;
  ASSERT_TRUE(tmux.WaitForPosition(loweredAt + 2)) << tmux.Screen();
  tmux.SendKeys("q");
  ASSERT_TRUE(tmux.WaitForFinish()) << tmux.Screen();
  LetTheRecordingCatchUp(recorder);

  // The first second was heard before the key; the last half second came well after it (the
  // output's queue holds less than a second).  The edges of the sound are left out.
  std::vector<SoundWindow> windows = SoundWindows(recorder.Stop(), 44100, 2, 50);
  ASSERT_GT(windows.size(), 60u);
  std::vector<double> first, last;
  for (size_t i = 2; i < 20; ++i)
    if (windows[i].whole) first.push_back(windows[i].rms);
  for (size_t i = windows.size() - 12; i < windows.size() - 2; ++i)
    if (windows[i].whole) last.push_back(windows[i].rms);
  const double fullRms = RmsOf(ReferenceDecode(dir.File("t.mp3"), dir.File("reference.wav")));
  ASSERT_GT(fullRms, 0);
  EXPECT_NEAR(20 * std::log10(Median(first) / fullRms), 20 * std::log10(0.80), 0.1)
      << "--volume 80";
  EXPECT_NEAR(20 * std::log10(Median(last) / Median(first)), 20 * std::log10(75.0 / 80.0), 0.1)
      << "from 80% to 75%";
}

TEST_F(EsplayAtTheKeyboard, NPlaysTheNextFile) {
  ToneRecipe first, second;
  first.seconds = 10;
  second.seconds = 3, second.frequency = 660;
  ASSERT_TRUE(MakeTone(first, dir.File("a.wav"), dir.File("a.mp3")));
  ASSERT_TRUE(MakeTone(second, dir.File("b.wav"), dir.File("b.mp3")));
  MonitorRecorder recorder(sink, dir.File("rec.raw"));
  ASSERT_TRUE(recorder.WaitUntilRecording());
  TmuxWindow tmux(dir, Esplay(dir.File("a.mp3") + " " + dir.File("b.mp3")));
  ASSERT_TRUE(tmux.Started());
  ASSERT_TRUE(tmux.WaitForPosition(1)) << tmux.Screen();
  tmux.SendKeys("n");
  ASSERT_TRUE(tmux.WaitForFinish()) << tmux.Screen();
  EXPECT_EQ(tmux.ExitStatus(), 0) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find(dir.File("b.mp3") + "  0:03"), std::string::npos) << tmux.Screen();
  LetTheRecordingCatchUp(recorder);

  std::vector<SoundWindow> windows = SoundWindows(recorder.Stop(), 44100, 2, 50);
  double heardFirst = 0, heardSecond = 0;
  bool firstAfterSecond = false;
  for (const SoundWindow& w : windows) {
    if (std::abs(w.frequency - 440) < 25) {
      heardFirst += w.seconds;
      firstAfterSecond = firstAfterSecond || (w.whole && heardSecond > 0);
    } else if (std::abs(w.frequency - 660) < 25) {
      heardSecond += w.seconds;
    }
  }
  EXPECT_GT(heardFirst, 0.9);
  EXPECT_LT(heardFirst, 6.0) << "the first file left early";
  EXPECT_NEAR(heardSecond, 3.0, 0.15) << "the next file, whole";
  EXPECT_FALSE(firstAfterSecond);
}

TEST_F(EsplayAtTheKeyboard, BGoesBackToThePreviousFileAndRStartsItAgain) {
  constexpr int kSeconds = 6;
  ASSERT_TRUE(MakeSteppedTone(kSeconds, dir.Path(), dir.File("a.mp3")));
  ToneRecipe second;
  second.seconds = 10, second.frequency = 2000;  // above every second of the stepped file
  ASSERT_TRUE(MakeTone(second, dir.File("b.wav"), dir.File("b.mp3")));
  MonitorRecorder recorder(sink, dir.File("rec.raw"));
  ASSERT_TRUE(recorder.WaitUntilRecording());
  TmuxWindow tmux(dir, Esplay(dir.File("a.mp3") + " " + dir.File("b.mp3")));
  ASSERT_TRUE(tmux.Started());
  ASSERT_TRUE(tmux.WaitForPosition(1)) << tmux.Screen();
  tmux.SendKeys("n");
  ASSERT_TRUE(WaitUntil([&] { return tmux.Screen().find(dir.File("b.mp3")) != std::string::npos; },
                        kDeadline))
      << tmux.Screen();
  ASSERT_TRUE(tmux.WaitForPosition(1)) << tmux.Screen();
  tmux.SendKeys("b");
  // a.mp3's track line a second time, under b.mp3's.
  ASSERT_TRUE(WaitUntil(
      [&] {
        const std::string screen = tmux.Screen();
        return screen.rfind(dir.File("a.mp3") + "  0:06") > screen.find(dir.File("b.mp3"));
      },
      kDeadline))
      << tmux.Screen();
  ASSERT_TRUE(tmux.WaitForPosition(2)) << tmux.Screen();
  tmux.SendKeys("r");
  ASSERT_TRUE(WaitUntil([&] { return tmux.LastStatus()->positionSeconds < 2; }, kDeadline))
      << tmux.Screen();
  ASSERT_TRUE(tmux.WaitForPosition(1)) << tmux.Screen();
  tmux.SendKeys("q");
  ASSERT_TRUE(tmux.WaitForFinish()) << tmux.Screen();
  LetTheRecordingCatchUp(recorder);

  // Each window as the second of a.mp3 it comes from, or -1 for b.mp3, where two in a row agree;
  // a piece of what was heard starts where a window does not follow on from the one before.
  std::vector<SoundWindow> windows = SoundWindows(recorder.Stop(), 44100, 2, 50);
  auto source = [&](const SoundWindow& w) -> std::optional<int> {
    if (w.whole && std::abs(w.frequency - 2000) < 40) return -1;
    return SecondOf(w, kSeconds);
  };
  std::vector<int> heard;
  for (size_t i = 0; i + 1 < windows.size(); ++i)
    if (std::optional<int> from = source(windows[i]); from && from == source(windows[i + 1]))
      heard.push_back(*from);
  std::string pieces;
  for (size_t i = 0; i < heard.size(); ++i) {
    const bool followsOn =
        i > 0 && (heard[i] == heard[i - 1] || (heard[i - 1] >= 0 && heard[i] == heard[i - 1] + 1));
    if (!followsOn) pieces += heard[i] < 0 ? " b" : " a" + std::to_string(heard[i]);
  }
  EXPECT_EQ(pieces, " a0 b a0 a0") << "a.mp3, b.mp3, back to a.mp3, and a.mp3 from its start again";
}

// The track line names the track by its tags, and i adds them below the stream information.
TEST_F(EsplayAtTheKeyboard, IPrintsTheStreamInformationAndTheTagsOnce) {
  ToneRecipe tone;
  tone.seconds = 10;
  tone.lameOptions = "-b 128 --tt 'Beta Song' --ta 'Alpha Band' --tl 'Gamma Album' --tn 3";
  ASSERT_TRUE(MakeTone(tone, dir.File("t.wav"), dir.File("t.mp3")));
  TmuxWindow tmux(dir, Esplay(dir.File("t.mp3")));
  ASSERT_TRUE(tmux.Started());
  ASSERT_TRUE(tmux.WaitForPosition(0)) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("Alpha Band - Beta Song  0:10  44100 Hz  2 ch"), std::string::npos)
      << tmux.Screen();
  tmux.SendKeys("i");
  const std::string info =
      "MPEG 1 layer III, 44100 Hz, 2 channels (joint stereo), 128 kbit/s\nTitle: Beta Song\n"
      "Artist: Alpha Band\nAlbum: Gamma Album\nTrack: 3";
  ASSERT_TRUE(WaitUntil([&] { return tmux.Screen().find(info) != std::string::npos; }, kDeadline))
      << tmux.Screen();
  const int shownAt = tmux.LastStatus()->positionSeconds;
  ASSERT_TRUE(tmux.WaitForPosition(shownAt + 2)) << tmux.Screen();
  const std::string screen = tmux.Screen();
  EXPECT_EQ(screen.find(info), screen.rfind(info)) << screen;
  tmux.SendKeys("q");
  ASSERT_TRUE(tmux.WaitForFinish()) << tmux.Screen();
}

// Every way out of esplay leaves the terminal as it was: stty -g before and after are equal.
struct WayOut {
  const char* name;
  const char* keys;  // sent once the track plays; nothing: let it end
  int exitStatus;    // as the shell reports it
  bool brokenFile;   // the only file cannot be played
};

const WayOut kWaysOut[] = {
    {"end_of_the_file", nullptr, 0, false},
    {"q", "q", 0, false},
    {"ctrl_c", "C-c", 130, false},
    {"a_file_that_fails", nullptr, 1, true},
};

void PrintTo(const WayOut& w, std::ostream* out) {
  *out << w.name;
}

class EsplayWayOut : public EsplayAtTheKeyboard, public ::testing::WithParamInterface<WayOut> {};

TEST_P(EsplayWayOut, LeavesTheTerminalInTheModeItWasFoundIn) {
  const WayOut& way = GetParam();
  ToneRecipe tone;
  tone.seconds = way.keys ? 10 : 1;
  ASSERT_TRUE(MakeTone(tone, dir.File("t.wav"), dir.File("t.mp3")));
  if (way.brokenFile) WriteFile(dir.File("t.mp3"), {'n', 'o', 't', ' ', 'M', 'P', '3'});
  TmuxWindow tmux(dir, Esplay(dir.File("t.mp3")));
  ASSERT_TRUE(tmux.Started());
  if (way.keys) {
    ASSERT_TRUE(tmux.WaitForPosition(0)) << tmux.Screen();
    tmux.SendKeys(way.keys);
  }
  ASSERT_TRUE(tmux.WaitForFinish()) << tmux.Screen();
  EXPECT_EQ(tmux.ExitStatus(), way.exitStatus) << tmux.Screen();
  ASSERT_FALSE(tmux.ModeBefore().empty());
  EXPECT_EQ(tmux.ModeAfter(), tmux.ModeBefore());
}

INSTANTIATE_TEST_SUITE_P(Ways, EsplayWayOut, ::testing::ValuesIn(kWaysOut),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a terminal on both sides, no keys are read: standard input not a terminal gives the
// progress line of old on the screen; standard output sent on (here through cat) leaves the
// terminal to whoever reads it after, and prints no status line.
struct NoKeysCase {
  const char* name;
  const char* redirection;
  bool progressLine;
};

const NoKeysCase kNoKeys[] = {
    {"standard_input_not_a_terminal", " < /dev/null", true},
    {"standard_output_not_a_terminal", " | cat", false},
};

void PrintTo(const NoKeysCase& c, std::ostream* out) {
  *out << c.name;
}

class EsplayWithoutATerminal : public EsplayAtTheKeyboard,
                               public ::testing::WithParamInterface<NoKeysCase> {};

TEST_P(EsplayWithoutATerminal, ReadsNoKeysAndShowsNoStatusLine) {
  const NoKeysCase& c = GetParam();
  ToneRecipe tone;
  tone.seconds = 3;
  ASSERT_TRUE(MakeTone(tone, dir.File("t.wav"), dir.File("t.mp3")));
  TmuxWindow tmux(dir, Esplay(dir.File("t.mp3")) + c.redirection);
  ASSERT_TRUE(tmux.Started());
  ASSERT_TRUE(
      WaitUntil([&] { return tmux.Screen().find("t.mp3  0:03") != std::string::npos; }, kDeadline))
      << tmux.Screen();
  const auto shown = Clock::now();
  tmux.SendKeys("q");
  ASSERT_TRUE(tmux.WaitForFinish()) << tmux.Screen();
  EXPECT_GE(Clock::now() - shown, 2s) << "q is not a key here: the 3 s file plays to its end";
  const std::string screen = tmux.Screen();
  EXPECT_EQ(tmux.ExitStatus(), 0) << screen;
  EXPECT_EQ(screen.find("  0:03 / 0:03") != std::string::npos, c.progressLine)
      << "played to its end, the progress line as before: " << screen;
  EXPECT_EQ(screen.find("playing"), std::string::npos) << screen;
  EXPECT_EQ(tmux.ModeAfter(), tmux.ModeBefore());
}

INSTANTIATE_TEST_SUITE_P(Ways, EsplayWithoutATerminal, ::testing::ValuesIn(kNoKeys),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EsplayKeysUsage, HelpListsTheKeys) {
  TempDir scratch;
  ASSERT_EQ(enginetest::Run("'" ESPLAY_PATH "' --help > '" + scratch.File("help") + "'"), 0);
  const std::string text = ReadText(scratch.File("help"));
  for (const char* key : {"space", "Shift+Left", "Up, +", "Down, -", "n, b", "q "})
    EXPECT_NE(text.find(key), std::string::npos) << key << " in:\n" << text;
}

}  // namespace
}  // namespace enginetest
