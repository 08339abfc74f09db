// The soak: the real program under Wine plays a folder of short files round and round through
// "MusicBox" while this watches the null sink.  Every so many track changes it takes a census
// of the program (objects, handles, windows, memory); at the end it says whether they stayed
// flat.  Run by bench/soak/run inside scripts/with-testenv.
//
//   soak --census handle_census.exe [--files 200] [--changes 1000] [--every 100]
//        [--kill-server-at N]
// With --kill-server-at the music goes to a sound server of the soak's own, which is killed after
// N changes and started again at once: the playlist must go on.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "harness/driver.h"
#include "harness/environment.h"
#include "harness/media.h"
#include "harness/pinewink_app.h"
#include "harness/private_audio_server.h"
#include "harness/screenshot.h"
#include "harness/sink_recorder.h"
#include "harness/wine_paths.h"
#include "process_census.h"
#include "track_counter.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr double kLowHertz = 440;
constexpr double kHighHertz = 660;
constexpr double kBoundaryHertz = 550;
// An entry lasts one second and the playlist looks every 500 ms; this long without a change
// means it is stuck.
constexpr auto kStallLimit = 30s;

struct Options {
  fs::path censusExe;
  int files = 200;
  std::size_t changes = 1000;
  std::size_t every = 100;
  std::size_t killServerAt = 0;  // 0: never
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    const std::string value = argv[i + 1];
    if (key == "--census") {
      options.censusExe = value;
    } else if (key == "--files") {
      options.files = std::stoi(value);
    } else if (key == "--changes") {
      options.changes = std::stoul(value);
    } else if (key == "--every") {
      options.every = std::stoul(value);
    } else if (key == "--kill-server-at") {
      options.killServerAt = std::stoul(value);
    } else {
      throw std::runtime_error("unknown option " + key);
    }
  }
  if (options.censusExe.empty()) throw std::runtime_error("--census is required");
  // An odd count would put two entries of one pitch next to each other at the wrap.
  if (options.files < 2 || options.files % 2 != 0) throw std::runtime_error("--files: even, >= 2");
  return options;
}

// Entries t000.mp3, t001.mp3, ... alternating low and high, so the playlist's alphabetical
// order alternates too.
void MakePlaylist(const fs::path& folder, int files) {
  const fs::path low = folder / "low.source";
  const fs::path high = folder / "high.source";
  e2e::MakeToneMp3(low, kLowHertz, 1.0);
  e2e::MakeToneMp3(high, kHighHertz, 1.0);
  for (int i = 0; i < files; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "t%03d.mp3", i);
    fs::copy_file(i % 2 == 0 ? low : high, folder / name);
  }
  fs::remove(low);
  fs::remove(high);
}

// Reads what parec has appended to the raw file since the last call.
class RawTail {
 public:
  explicit RawTail(fs::path file) : file_(std::move(file)) {}
  // A new recording, read from its start.
  void Follow(fs::path file) {
    file_ = std::move(file);
    offset_ = 0;
  }
  std::vector<std::int16_t> Next() {
    std::ifstream in(file_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset_));
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t whole = bytes.size() / 4 * 4;  // whole stereo frames only
    offset_ += whole;
    std::vector<std::int16_t> samples(whole / 2);
    std::memcpy(samples.data(), bytes.data(), whole);
    return samples;
  }

 private:
  fs::path file_;
  std::size_t offset_ = 0;
};

// What a stuck program shows: an error box if one is up, its windows, and the screen.
void ReportStall(e2e::Pinewink& pinewink, e2e::Driver& driver, const fs::path& work) {
  if (std::optional<e2e::ErrorBox> box = pinewink.CurrentErrorBox()) {
    std::cout << "soak: error box up: \"" << box->text << "\"\n";
  }
  for (const e2e::WindowSummary& window : driver.Windows(pinewink.App().WindowsPid())) {
    std::cout << "soak: window " << e2e::HwndText(window.hwnd) << " class=" << window.className
              << " title=" << window.title << " visible=" << window.visible << "\n";
  }
  e2e::TakeScreenshot(work / "stuck.png");
  std::cout << "soak: screen in " << (work / "stuck.png").string() << ", sink in "
            << (work / "sink.raw").string() << "\n";
}

bool Flat(const std::vector<soak::Census>& samples) {
  // The first sample is taken as the playlist starts; growth is judged from the second on, once
  // every code path has run and the allocators hold what they keep.
  if (samples.size() < 3) return false;
  const soak::Census& first = samples[1];
  const soak::Census& last = samples.back();
  bool flat = true;
  auto check = [&](const char* what, long long before, long long after, long long allowed) {
    const long long growth = after - before;
    std::cout << "  " << what << ": " << before << " -> " << after << " (growth " << growth
              << ", allowed " << allowed << ")\n";
    if (growth > allowed) flat = false;
  };
  check("GDI objects", first.gdiObjects, last.gdiObjects, 0);
  check("USER objects", first.userObjects, last.userObjects, 0);
  check("handles (system table)", first.handles, last.handles, 2);
  check("top-level windows", first.windows, last.windows, 0);
  check("working set KiB", first.workingSetKiB, last.workingSetKiB, 1024);
  check("Linux RSS KiB", first.unixRssKiB, last.unixRssKiB, 2048);
  check("Linux descriptors", first.unixFds, last.unixFds, 2);
  return flat;
}

int Soak(const Options& options) {
  if (std::string missing = e2e::MissingEnvironment(true); !missing.empty()) {
    std::cerr << "soak: needs " << missing << ": run it through bench/soak/run\n";
    return 2;
  }
  const fs::path work = fs::absolute(e2e::ArtifactDir() / "soak");
  fs::remove_all(work);
  fs::create_directories(work);

  // The folder browser opens on C:\deskjet when it exists, so confirming it chooses the list.
  e2e::ScratchFolder music(e2e::DriveC() / "deskjet");
  MakePlaylist(music.Path(), options.files);
  const fs::path program = e2e::CopyProgramFolder(work / "program");
  const fs::path raw = work / "sink.raw";

  e2e::Driver driver;
  std::optional<e2e::PrivateAudioServer> server;
  std::optional<e2e::AudioServerOverride> serverOverride;
  if (options.killServerAt > 0) {
    server.emplace();
    server->Start();
    serverOverride.emplace(server->Address());
  }
  const std::string sink = server ? e2e::PrivateAudioServer::kSink : e2e::NullSink();
  std::optional<e2e::SinkRecorder> recorder(std::in_place, sink, raw);
  e2e::Pinewink pinewink(driver, program);
  pinewink.Ornament();
  soak::ProcessCensus census(driver, options.censusExe, pinewink.App().WindowsPid());

  const auto started = std::chrono::steady_clock::now();
  pinewink.ChooseFolder();

  soak::TrackCounter counter(e2e::Recording::kRate, kBoundaryHertz);
  RawTail tail(raw);
  std::vector<soak::Census> samples;
  std::size_t lastChanges = 0;
  auto lastProgress = std::chrono::steady_clock::now();
  bool killed = false;
  int boxes = 0;
  soak::PrintHeader(std::cout);
  while (samples.empty() || samples.back().changes < options.changes) {
    std::this_thread::sleep_for(200ms);
    counter.Feed(tail.Next());
    const std::size_t changes = counter.Changes();
    const auto now = std::chrono::steady_clock::now();
    if (changes != lastChanges || counter.EntriesHeard() == 0) {
      if (changes != lastChanges) lastProgress = now;
      lastChanges = changes;
    }
    if (now - lastProgress > kStallLimit) {
      std::cout << "soak: STUCK: no track change for " << kStallLimit.count() << " s after "
                << changes << " changes\n";
      ReportStall(pinewink, driver, work);
      return 1;
    }
    if (!pinewink.App().Running()) {
      std::cout << "soak: the program ended after " << changes << " changes\n";
      return 1;
    }
    if (server && !killed && changes >= options.killServerAt) {
      killed = true;
      server->Kill();
      recorder.reset();
      server->Start();
      const fs::path after = work / "sink-after-kill.raw";
      recorder.emplace(sink, after);
      tail.Follow(after);
      std::cout << "soak: the sound server was killed and started again after " << changes
                << " changes\n";
    }
    // A user answers a box; the playlist goes on behind it in any case.
    if (killed) {
      if (std::optional<e2e::ErrorBox> box = pinewink.CurrentErrorBox()) {
        std::cout << "soak: box after " << changes << " changes: \"" << box->text << "\"\n";
        ++boxes;
        pinewink.Dismiss(*box);
      }
    }
    if (counter.EntriesHeard() == 0) continue;
    const std::size_t due = samples.empty() ? 0 : samples.back().changes + options.every;
    if (changes >= due) {
      samples.push_back(census.Take(changes));
      soak::PrintRow(std::cout, samples.back());
    }
  }
  const double minutes =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() / 60;

  pinewink.App().RequestClose();
  const bool ended = pinewink.App().WaitForExit(30s).has_value();
  recorder->Stop();
  fs::remove(raw);  // about 10 MB a minute; the figures above are what is kept
  if (killed) fs::remove(work / "sink-after-kill.raw");

  std::cout << "soak: " << counter.Changes() << " track changes over " << options.files
            << " files in " << minutes << " min (" << counter.Seconds() << " s of sink)\n"
            << "soak: the program " << (ended ? "ended on its close request" : "DID NOT END")
            << "\n";
  if (killed) std::cout << "soak: " << boxes << " error box(es) after the server's kill\n";
  const bool flat = Flat(samples);
  std::cout << "soak: " << (flat ? "FLAT" : "NOT FLAT") << "\n";
  return flat && ended ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Soak(ParseOptions(argc, argv));
  } catch (const std::exception& error) {
    std::cerr << "soak: " << error.what() << "\n";
    return 1;
  }
}
