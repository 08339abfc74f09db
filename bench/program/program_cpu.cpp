// The whole program's cost under Wine: CPU time per second of music of pinewink.exe playing a
// file through "Play File", against esplay.exe (the engine's command-line player) on the same
// file, both under Wine into the null sink; then the program's cost while it only twinkles, and
// its peak memory.  Each is measured over the same steady window of playback, after the sound
// has started, so that start-up is left out of both.  Run by bench/program/run.
//
//   program_cpu --file F.mp3 [--window 50] [--settle 5] [--rounds 3]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "harness/driver.h"
#include "harness/environment.h"
#include "harness/pinewink_app.h"
#include "harness/sink_recorder.h"
#include "harness/sound_analysis.h"
#include "harness/wine_paths.h"
#include "linux_side.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Options {
  fs::path file;
  double window = 50;  // seconds measured
  double settle = 5;   // seconds after the sound starts before the window opens
  int rounds = 3;
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    if (key == "--file") {
      options.file = fs::absolute(argv[i + 1]);
    } else if (key == "--window") {
      options.window = std::stod(argv[i + 1]);
    } else if (key == "--rounds") {
      options.rounds = std::stoi(argv[i + 1]);
    } else if (key == "--settle") {
      options.settle = std::stod(argv[i + 1]);
    } else {
      throw std::runtime_error("unknown option " + key);
    }
  }
  if (options.file.empty()) throw std::runtime_error("--file is required");
  return options;
}

// CPU used over one window by the measured process and by the two servers every Wine GUI
// program leans on.
struct Cost {
  double process = 0;       // schedstat
  double processTicks = 0;  // user + system ticks
  double wineserver = 0;
  double xserver = 0;
  double seconds = 0;
  long long peakKiB = 0;
  long long threads = 0;
  double PerSecondMs(double cpu) const { return 1000 * cpu / seconds; }
};

void Print(const char* what, const Cost& cost) {
  std::printf(
      "%-28s %6.2f ms CPU per s (ticks %6.2f), wineserver %5.2f ms/s, X server %5.2f ms/s, "
      "peak RSS %lld KiB, %lld threads\n",
      what, cost.PerSecondMs(cost.process), cost.PerSecondMs(cost.processTicks),
      cost.PerSecondMs(cost.wineserver), cost.PerSecondMs(cost.xserver), cost.peakKiB,
      cost.threads);
}

pid_t RequireProcess(const std::string& name) {
  pid_t pid = 0;
  e2e::WaitUntil([&] { return (pid = bench::FindInThisPrefix(name)) != 0; });
  if (pid == 0) throw std::runtime_error("no Linux process runs " + name);
  return pid;
}

// The X server of this display: scripts/with-testenv starts it beside the command it runs, so
// it is the Xvfb that shares our parent.
pid_t XServer() {
  const std::string parent = std::to_string(getppid());
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream in(entry.path() / "stat");
    std::string id, name, state, ppid;
    if (!(in >> id >> name >> state >> ppid)) continue;
    if (name == "(Xvfb)" && ppid == parent) return std::stoi(id);
  }
  return 0;
}

// The processes' CPU over one window; the servers' columns are the same in each, shared by all
// the processes measured.
std::vector<Cost> Measure(const std::vector<pid_t>& processes, const Options& options) {
  const pid_t server = bench::FindInThisPrefix("wineserver");
  const pid_t xserver = XServer();
  auto sample = [&] {
    std::vector<Cost> costs;
    for (pid_t process : processes) {
      costs.push_back(Cost{bench::CpuSeconds(process), bench::CpuSecondsByTicks(process),
                           server ? bench::CpuSeconds(server) : 0,
                           xserver ? bench::CpuSeconds(xserver) : 0, 0, 0, 0});
    }
    return costs;
  };
  const std::vector<Cost> before = sample();
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(options.window));
  const std::vector<Cost> after = sample();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::vector<Cost> costs;
  for (size_t i = 0; i < processes.size(); ++i) {
    Cost cost;
    cost.seconds = seconds;
    cost.process = after[i].process - before[i].process;
    cost.processTicks = after[i].processTicks - before[i].processTicks;
    cost.wineserver = after[i].wineserver - before[i].wineserver;
    cost.xserver = after[i].xserver - before[i].xserver;
    cost.peakKiB = bench::PeakResidentKiB(processes[i]);
    cost.threads = bench::Threads(processes[i]);
    costs.push_back(cost);
  }
  return costs;
}

// Returns once the sink hears something, then waits `settle` seconds more.
void WaitForSound(e2e::SinkRecorder& recorder, double settle) {
  if (!e2e::WaitUntil([&] { return !e2e::FindSoundSegments(recorder.SoFar()).empty(); })) {
    throw std::runtime_error("no sound reached the sink");
  }
  recorder.Stop();
  std::this_thread::sleep_for(std::chrono::duration<double>(settle));
}

int Bench(const Options& options) {
  if (std::string missing = e2e::MissingEnvironment(true); !missing.empty()) {
    std::cerr << "program_cpu: needs " << missing << ": run it through bench/program/run\n";
    return 2;
  }
  const fs::path work = fs::absolute(e2e::ArtifactDir() / "program");
  fs::create_directories(work);
  const std::string track = e2e::WindowsPath(options.file);
  e2e::Driver driver;

  // Both players play the same file at the same time into the same sink and are measured over
  // the same window, so that the machine's changing load falls on both alike: on a busy machine
  // two windows taken one after the other differ by more than the target.  The median of the
  // rounds' differences is the verdict, and their spread says how far to trust it.
  std::vector<double> differences;
  Cost idle, twinkling, still;
  long long peakKiB = 0, peakWorkingSetKiB = 0;
  for (int round = 1; round <= options.rounds; ++round) {
    const bool last = round == options.rounds;
    const fs::path program = e2e::CopyProgramFolder(work / "copy");
    e2e::SinkRecorder recorder(e2e::NullSink(), work / "sink.raw");
    e2e::Pinewink pinewink(driver, program);
    pinewink.Ornament();
    const pid_t pid = RequireProcess("pinewink.exe");
    if (round == 1) idle = Measure({pid}, options)[0];
    pinewink.PlayFile(track);
    WaitForSound(recorder, 0);
    e2e::ChildProcess esplay({"wine", (e2e::Win32Bin() / "esplay.exe").string(), track},
                             work / "esplay.log");
    const pid_t enginePid = RequireProcess("esplay.exe");
    std::this_thread::sleep_for(std::chrono::duration<double>(options.settle));
    const std::vector<Cost> costs = Measure({pid, enginePid}, options);
    const Cost& playing = costs[0];
    const Cost& engine = costs[1];
    if (!esplay.WaitForExit(120s)) throw std::runtime_error("esplay.exe did not end");
    if (last) {
      pinewink.Choose(e2e::MenuItem::kStopMusic);
      std::this_thread::sleep_for(std::chrono::duration<double>(options.settle));
      twinkling = Measure({pid}, options)[0];
      // The twinkle switched off: what is left is the message loop and the other timers.
      pinewink.Choose(e2e::MenuItem::kAnimation);
      still = Measure({pid}, options)[0];
      peakWorkingSetKiB = driver.Resources(pinewink.App().WindowsPid()).peakWorkingSet / 1024;
      peakKiB = bench::PeakResidentKiB(pid);
    }
    pinewink.App().RequestClose();
    pinewink.WaitForExit(30s);

    std::printf("round %d of %d, both playing at once (server columns shared)\n", round,
                options.rounds);
    Print("  esplay.exe playing", engine);
    Print("  pinewink.exe playing", playing);
    differences.push_back(playing.PerSecondMs(playing.process) -
                          engine.PerSecondMs(engine.process));
    std::printf("  difference: %+.2f ms per s\n", differences.back());
    std::fflush(stdout);
  }

  std::printf("file %s, windows of %.0f s after %.0f s of sound\n", options.file.c_str(),
              options.window, options.settle);
  Print("pinewink.exe before any play", idle);
  Print("pinewink.exe after Stop Music", twinkling);
  Print("  and with Animation off", still);
  std::vector<double> sorted = differences;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2];
  // 0.2 % of one core is 2 ms of CPU per second.
  std::printf(
      "program's own cost over the engine's while playing: median %+.2f ms per s = %.3f %% of "
      "one core (rounds from %+.2f to %+.2f; target < 0.2 %%): %s\n",
      median, median / 10, sorted.front(), sorted.back(), median < 2.0 ? "MET" : "NOT MET");
  std::printf(
      "peak memory of pinewink.exe: %lld KiB resident (Linux VmHWM), %lld KiB peak working set "
      "(Windows)\n",
      peakKiB, peakWorkingSetKiB);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Bench(ParseOptions(argc, argv));
  } catch (const std::exception& error) {
    std::cerr << "program_cpu: " << error.what() << "\n";
    return 1;
  }
}
