// The silence between the end of a track and the next one, as the null sink's monitor hears it,
// for the native program and for the Windows build under Wine side by side: the single-file
// repeat ("Play File", restarted by the once-a-second check) and MusicBox's change of entry (the
// check every 500 ms). Run by bench/repeat_gap/run.
//
//   repeat_gap --native PROGRAM [--plays 20] [--seconds 3.05] [--entry-seconds 1.3] [--no-wine]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "gap_figures.h"
#include "harness/environment.h"
#include "harness/heard_tones.h"
#include "harness/media.h"
#include "harness/pinewink_app.h"
#include "harness/sink_recorder.h"
#include "harness/wine_paths.h"
#include "native_program.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The defaults stand for options not given; `native` has none and must be set. Both durations are
// in seconds, and `plays` is the number of gaps wanted in each row, not the number of tones
// recorded.
struct Options {
  fs::path native;
  size_t plays = 20;
  double seconds = 3.05;      // the repeated file
  double entrySeconds = 1.3;  // each file of the folder
  bool wine = true;
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string key = argv[i];
    // Takes the argument after the key and moves `i` onto it, so the loop goes on behind the
    // value. Options without a value, such as --no-wine, never call it.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(key + " needs a value");
      return argv[++i];
    };
    if (key == "--native") {
      // Made absolute because MeasureNative starts the program in another working directory, where
      // a relative path would not lead to it.
      options.native = fs::absolute(value());
    } else if (key == "--plays") {
      options.plays = std::stoul(value());
    } else if (key == "--seconds") {
      options.seconds = std::stod(value());
    } else if (key == "--entry-seconds") {
      options.entrySeconds = std::stod(value());
    } else if (key == "--no-wine") {
      options.wine = false;
    } else {
      throw std::runtime_error("unknown option " + key);
    }
  }
  if (options.native.empty()) throw std::runtime_error("--native PROGRAM is required");
  return options;
}

// The files of the folder, in the order MusicBox plays them; each at its own pitch, so that two
// entries heard without silence between them still count as two.
const double kEntryPitches[] = {440, 660, 880, 550};

// Writes one file per pitch, named by counting up the first letter: a.mp3 at 440 Hz, b.mp3 at 660,
// c.mp3 at 880 and d.mp3 at 550. The folder must exist already.
void MakeEntries(const fs::path& folder, double seconds) {
  char name[] = "a.mp3";
  for (double pitch : kEntryPitches) {
    e2e::MakeToneMp3(folder / name, pitch, seconds);
    ++name[0];
  }
}

// Records until `count` tones have been heard whole (the one after them has begun), then stops
// the music with `stop` and returns the gaps between them.
template <typename Stop>
std::vector<double> ListenFor(e2e::SinkRecorder& recorder, size_t count, double seconds,
                              Stop&& stop) {
  // Allows each play its length plus 3 seconds, and 30 seconds more for the start: 21 plays of
  // 3.05 s give 21 * 6.05 + 30, about 157 s.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(count * (seconds + 3) + 30);
  std::vector<e2e::HeardTone> tones;
  while (std::chrono::steady_clock::now() < deadline) {
    // The recording so far is analysed from its beginning at each poll, so `tones` is replaced and
    // not added to.
    tones = e2e::HeardTones(recorder.SoFar());
    // The tone numbered `count` may still be sounding when the last poll sees it. Its start proves
    // that the ones before it have ended.
    if (tones.size() > count) break;
    std::this_thread::sleep_for(200ms);
  }
  // Runs before the check below, so the music is also stopped when too few tones were heard.
  stop();
  if (tones.size() <= count) {
    throw std::runtime_error("heard only " + std::to_string(tones.size()) + " of " +
                             std::to_string(count + 1) + " plays: " + e2e::Describe(tones));
  }
  for (size_t i = 0; i < count; ++i) {
    // A restart with no silence merges two plays of one pitch into one long tone, which hides a
    // gap. This only warns; the gaps are still returned.
    if (e2e::PlaysIn(tones[i], seconds) > 1.5) {
      std::cerr << "repeat_gap: tone " << i
                << " holds two plays (a restart without silence): " << e2e::Describe(tones) << "\n";
    }
  }
  // `count` whole tones have count - 1 gaps between them. With the default 20 plays the callers
  // pass 21, so 22 tones must be heard to give 20 gaps.
  return bench::GapsOfFirstPlays(tones, count - 1);
}

// Gaps in seconds, in the order heard: `repeat` from the single file played over and over,
// `change` from MusicBox going from one entry to the next.
struct Rows {
  std::vector<double> repeat, change;
};

// Makes its own test files under `work` and starts the program anew for each of the two
// measurements. The inner blocks matter: leaving the first ends its program before the second
// starts, so two copies never play into the sink together.
Rows MeasureNative(const Options& options, const fs::path& work) {
  Rows rows;
  fs::create_directories(work);
  const fs::path file = work / "repeat.mp3";
  e2e::MakeToneMp3(file, 660, options.seconds);
  {
    // Declared before the program, so recording is set up before the first sound and the program
    // is destroyed first.
    e2e::SinkRecorder recorder(e2e::NullSink(), work / "repeat.raw");
    bench::NativeProgram program(options.native, work, work / "pinewink.log");
    program.PlayFile(file);
    rows.repeat = ListenFor(recorder, options.plays + 1, options.seconds,
                            [&] { program.Choose(bench::NativeProgram::kStopMusic); });
  }
  const fs::path folder = work / "entries";
  fs::create_directories(folder);
  MakeEntries(folder, options.entrySeconds);
  {
    e2e::SinkRecorder recorder(e2e::NullSink(), work / "change.raw");
    bench::NativeProgram program(options.native, work, work / "pinewink.log");
    program.MusicBox(folder);
    rows.change = ListenFor(recorder, options.plays + 1, options.entrySeconds,
                            [&] { program.Choose(bench::NativeProgram::kStopMusic); });
  }
  return rows;
}

// The counterpart of MeasureNative, with the same tone lengths and pitches so that the rows
// compare. One driver serves both runs; each program is asked to close and waited for before its
// block ends.
Rows MeasureWine(const Options& options, const fs::path& work) {
  Rows rows;
  fs::create_directories(work);
  const fs::path file = work / "repeat.mp3";
  e2e::MakeToneMp3(file, 660, options.seconds);
  e2e::Driver driver;
  {
    e2e::SinkRecorder recorder(e2e::NullSink(), work / "repeat.raw");
    e2e::Pinewink program(driver);
    program.Ornament();
    program.PlayFile(e2e::WindowsPath(file));
    rows.repeat = ListenFor(recorder, options.plays + 1, options.seconds,
                            [&] { program.Choose(e2e::MenuItem::kStopMusic); });
    program.App().RequestClose();
    program.WaitForExit(30s);
  }
  {
    // The folder browser opens on C:\deskjet when it exists.
    e2e::ScratchFolder folder(e2e::DriveC() / "deskjet");
    // The files must be in place before ChooseFolder, which is given no path and relies on where
    // the browser opens.
    MakeEntries(folder.Path(), options.entrySeconds);
    e2e::SinkRecorder recorder(e2e::NullSink(), work / "change.raw");
    e2e::Pinewink program(driver);
    program.Ornament();
    program.ChooseFolder();
    rows.change = ListenFor(recorder, options.plays + 1, options.entrySeconds,
                            [&] { program.Choose(e2e::MenuItem::kStopMusic); });
    program.App().RequestClose();
    program.WaitForExit(30s);
  }
  return rows;
}

// Prints the gaps in playing order, to the millisecond. Summarise sorts its copy, so an outlier's
// position shows only here.
void PrintGaps(const char* what, const std::vector<double>& gaps) {
  std::printf("%s:", what);
  for (double gap : gaps) std::printf(" %.3f", gap);
  std::printf("\n");
}

// Measures first and prints the table last. The raw gaps of the native program are printed before
// the Wine run begins, so they are still reported if that run throws. Returns 2 when the
// environment lacks something, before any file is made.
int Bench(const Options& options) {
  if (std::string missing = e2e::MissingEnvironment(true); !missing.empty()) {
    std::cerr << "repeat_gap: needs " << missing << ": run it through bench/repeat_gap/run\n";
    return 2;
  }
  const fs::path work = fs::absolute(e2e::ArtifactDir() / "repeat_gap");
  std::printf("Play File repeat of a %.2f s file, MusicBox over files of %.2f s; %zu gaps each\n",
              options.seconds, options.entrySeconds, options.plays);
  const Rows native = MeasureNative(options, work / "native");
  PrintGaps("native repeat", native.repeat);
  PrintGaps("native change", native.change);
  // Stays empty with --no-wine, and the table then leaves out the Wine rows.
  std::optional<Rows> wine;
  if (options.wine) {
    wine = MeasureWine(options, work / "wine");
    PrintGaps("wine repeat", wine->repeat);
    PrintGaps("wine change", wine->change);
  }
  std::printf("%s\n", bench::TableHeader().c_str());
  std::printf(
      "%s\n",
      bench::TableLine("Play File repeat, native", bench::Summarise(native.repeat)).c_str());
  if (wine)
    std::printf("%s\n",
                bench::TableLine("Play File repeat, Wine", bench::Summarise(wine->repeat)).c_str());
  std::printf("%s\n",
              bench::TableLine("MusicBox change, native", bench::Summarise(native.change)).c_str());
  if (wine)
    std::printf("%s\n",
                bench::TableLine("MusicBox change, Wine", bench::Summarise(wine->change)).c_str());
  return 0;
}

}  // namespace

// Bad options and failed measurements arrive here as exceptions and end with status 1, apart from
// the 2 that Bench returns for a missing environment.
int main(int argc, char** argv) {
  try {
    return Bench(ParseOptions(argc, argv));
  } catch (const std::exception& error) {
    std::cerr << "repeat_gap: " << error.what() << "\n";
    return 1;
  }
}
