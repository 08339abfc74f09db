// How soon the other entry is heard after a desktop's Next or Previous: the native program plays
// a folder (MusicBox) on a session bus of the benchmark's own, is sent Next and Previous by turns
// over the bus, and the null sink's monitor tells when the entry the command chose is first
// heard.  The figure is from the moment the call is made to that sound, on the recording's
// clock (RecordingClock), so that parec's late writes do not count.  Run by
// bench/repeat_gap/run --skip.
//
//   skip_lag --native PROGRAM [--skips 20]
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "gap_figures.h"
#include "harness/environment.h"
#include "harness/heard_tones.h"
#include "harness/media.h"
#include "harness/private_session_bus.h"
#include "harness/process.h"
#include "harness/sink_recorder.h"
#include "harness/wait.h"
#include "native_program.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Long entries, each at its own pitch: the entry heard after a command is told by its pitch.
const double kEntryPitches[] = {440, 660, 880, 550};
constexpr double kEntrySeconds = 20;

bool Call(const std::string& method) {
  const e2e::CommandResult result = e2e::Run(
      {"gdbus", "call", "--session", "--dest", "org.mpris.MediaPlayer2.pinewink", "--object-path",
       "/org/mpris/MediaPlayer2", "--method", "org.mpris.MediaPlayer2.Player." + method},
      10s);
  if (!result.Succeeded())
    std::cerr << "skip_lag: " << method << ": exit " << result.exitCode
              << (result.timedOut ? " (timed out)" : "") << " " << result.out << result.err << "\n";
  return result.Succeeded();
}

// Where the recording stands at a moment of the benchmark's own clock. parec writes its file
// late and in pieces, so the recording's length when looked at trails what the sink has
// played by a varying amount; it never runs ahead. Looking often, the largest lead of the
// recording's length over the steady clock is taken as the two clocks' offset.
class RecordingClock {
 public:
  explicit RecordingClock(e2e::SinkRecorder& recorder)
      : recorder_(recorder), origin_(std::chrono::steady_clock::now()) {}
  // Looks every few milliseconds for this long.
  void Watch(std::chrono::milliseconds span) {
    const auto until = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < until) {
      Recording();
      std::this_thread::sleep_for(5ms);
    }
  }
  // The recording's place now, in its seconds.
  double Now() const { return Elapsed() + offset_; }
  e2e::Recording Recording() {
    e2e::Recording recording = recorder_.SoFar();
    offset_ = std::max(offset_, recording.Seconds() - Elapsed());
    return recording;
  }

 private:
  double Elapsed() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
  }
  e2e::SinkRecorder& recorder_;
  std::chrono::steady_clock::time_point origin_;
  double offset_ = -1e9;
};

bool SamePitch(double a, double b) {
  return std::abs(a - b) < b * 0.05;
}

int Bench(const fs::path& program, size_t skips) {
  // The native program needs no Wine: only the display and the sound of the environment.
  for (const char* variable : {"DISPLAY", "PULSE_SERVER", "PINEWINK_NULL_SINK"}) {
    if (!getenv(variable)) {
      std::cerr << "skip_lag: needs " << variable
                << ": run it through bench/repeat_gap/run --skip\n";
      return 2;
    }
  }
  const fs::path work = fs::absolute(e2e::ArtifactDir() / "skip_lag");
  const fs::path folder = work / "entries";
  fs::create_directories(folder);
  char name[] = "a.mp3";
  for (double pitch : kEntryPitches) {
    e2e::MakeToneMp3(folder / name, pitch, kEntrySeconds);
    ++name[0];
  }
  e2e::PrivateSessionBus bus(work);
  e2e::SinkRecorder recorder(e2e::NullSink(), work / "skips.raw");
  bench::NativeProgram native(program, work, work / "pinewink.log");
  native.MusicBox(folder);

  RecordingClock clock(recorder);
  const size_t entries = std::size(kEntryPitches);
  size_t entry = 0;
  std::vector<double> next, previous;
  // The first entry is heard for a while before the first command.
  if (!e2e::WaitUntil([&] {
        const auto tones = e2e::HeardTones(recorder.SoFar());
        return !tones.empty() && tones.back().Duration() > 1.0;
      }))
    throw std::runtime_error("the folder was not heard");
  for (size_t i = 0; i < skips; ++i) {
    const bool forward = i % 2 == 0;
    entry = forward ? (entry + 1) % entries : (entry + entries - 1) % entries;
    // Next and Previous by turns: the entry Previous goes back to was heard before, but its
    // sound after the command is a tone that begins after it.
    clock.Watch(1s);  // a fresh estimate of where the recording stands
    const double sentAt = clock.Now();
    if (!Call(forward ? "Next" : "Previous")) throw std::runtime_error("the call failed");
    double heardAt = -1;
    e2e::WaitUntil(
        [&] {
          for (const e2e::HeardTone& tone : e2e::HeardTones(clock.Recording())) {
            if (tone.start >= sentAt - 0.05 && SamePitch(tone.frequency, kEntryPitches[entry]) &&
                tone.Duration() > 0.2) {
              heardAt = tone.start;
              return true;
            }
          }
          return false;
        },
        10s);
    if (heardAt < 0) throw std::runtime_error("the entry chosen was not heard");
    (forward ? next : previous).push_back(heardAt - sentAt);
    std::this_thread::sleep_for(1500ms);  // the entry plays a while, as a listener lets it
  }
  native.Choose(bench::NativeProgram::kStopMusic);

  auto print = [](const char* what, std::vector<double> lags) {
    std::printf("%s:", what);
    for (double lag : lags) std::printf(" %.3f", lag);
    std::printf("\n");
  };
  print("Next", next);
  print("Previous", previous);
  std::printf("%s\n", bench::TableHeader().c_str());
  std::printf("%s\n", bench::TableLine("Next, native", bench::Summarise(next)).c_str());
  std::printf("%s\n", bench::TableLine("Previous, native", bench::Summarise(previous)).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    fs::path program;
    size_t skips = 20;
    for (int i = 1; i + 1 < argc; i += 2) {
      const std::string key = argv[i];
      if (key == "--native") {
        program = fs::absolute(argv[i + 1]);
      } else if (key == "--skips") {
        skips = std::stoul(argv[i + 1]);
      } else {
        throw std::runtime_error("unknown option " + key);
      }
    }
    if (program.empty()) throw std::runtime_error("--native PROGRAM is required");
    return Bench(program, skips);
  } catch (const std::exception& error) {
    std::cerr << "skip_lag: " << error.what() << "\n";
    return 1;
  }
}
