// Plays a tone through the engine's waveOut or DirectSound output under Wine, restarting it the
// moment the mode says 3, and judges a recording of what reached the sound server:
//   sound_probe play FILE.mp3 [waveout|directsound]
//   sound_probe judge RECORDING.raw COUNT SECONDS   (raw s16le, 44.1 kHz, stereo)
// and, while a script freezes and thaws the sound server, times the entries that must not wait
// on it, then plays once more after the thaw:
//   sound_probe hang FILE.mp3 waveout|directsound STAGE
// STAGE is a folder through which the two take turns: the probe makes "playing" and
// "measured", the script "frozen" and "thawed".
#include <windows.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine_api.h"
#include "engine_location.h"
#include "files.h"
#include "tone_analysis.h"

using namespace enginetest;
using Clock = std::chrono::steady_clock;

// The device may still be opening when ESInitStream returns (the first one a Wine process opens
// can take seconds), so the wait is long; how long the music took to start is told.
static bool WaitForEnd(const EngineApi& e, ESHandle h) {
  const auto started = Clock::now();
  bool moved = false;
  while (Clock::now() < started + std::chrono::seconds(60)) {
    if ((e.ESGetPlayerMode(h) & 0xff) == ES_MODE_ENDED) return true;
    int32_t ms = 0;
    if (!moved && e.ESGetPos(h, &ms) && ms > 0) {
      moved = true;
      std::printf("probe: the position moved %.0f ms after ESPlay\n",
                  std::chrono::duration<double, std::milli>(Clock::now() - started).count());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

static int Play(const char* file, int32_t outputMode) {
  std::string error;
  const EngineApi* e = LoadEngine(ModuleBesideExe(), &error);
  if (!e) return std::printf("probe: %s\n", error.c_str()), 1;
  ESHandle h = e->ESInitModule();
  e->ESSetPriority(h, 15);
  e->ESSetInputName(h, file);
  e->ESSetOutputMode(h, outputMode);
  if (!e->ESOpen(h)) return std::printf("probe: ESOpen failed, %d\n", e->ESLastError(h)), 1;
  int failures = 0;
  for (int round = 0; round < 2; ++round) {
    if (!e->ESInitStream(h))
      return std::printf("probe: ESInitStream failed, %d\n", e->ESLastError(h)), 1;
    auto started = Clock::now();
    e->ESPlay(h);
    if (!WaitForEnd(*e, h)) return std::printf("probe: mode 3 never came\n"), 1;
    double took = std::chrono::duration<double>(Clock::now() - started).count();
    std::printf("probe: round %d reached mode 3 after %.3f s\n", round + 1, took);
    if (took < 1.98) ++failures;  // mode 3 before the tone can have been heard
  }
  auto started = Clock::now();
  e->ESDeInitModule(h);
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  std::printf("probe: ESDeInitModule took %.1f ms\n", ms);
  return failures ? 1 : 0;
}

static bool Staged(const std::string& stage, const char* name) {
  return GetFileAttributesA((stage + "/" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

static void Stage(const std::string& stage, const char* name) {
  WriteFile(stage + "/" + name, {'1'});
}

static bool WaitForStage(const std::string& stage, const char* name) {
  auto until = Clock::now() + std::chrono::seconds(60);
  while (Clock::now() < until) {
    if (Staged(stage, name)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::printf("probe: the script never made \"%s\"\n", name);
  return false;
}

// Each entry that may close or open a device must return within half a second whatever the
// device does; a second is allowed, so that only a wait on the frozen server fails.
static int Hang(const char* file, int32_t outputMode, const std::string& stage) {
  std::string error;
  const EngineApi* e = LoadEngine(ModuleBesideExe(), &error);
  if (!e) return std::printf("probe: %s\n", error.c_str()), 1;
  ESHandle h = e->ESInitModule();
  e->ESSetInputName(h, file);
  e->ESSetOutputMode(h, outputMode);
  if (!e->ESOpen(h) || !e->ESInitStream(h) || !e->ESPlay(h))
    return std::printf("probe: could not start, %d\n", e->ESLastError(h)), 1;
  Stage(stage, "playing");
  if (!WaitForStage(stage, "frozen")) return 1;

  struct Step {
    const char* entry;
    ESBool (*call)(const EngineApi&, ESHandle);
    bool measured;
  };
  const Step steps[] = {
      {"ESStop", [](const EngineApi& a, ESHandle x) { return a.ESStop(x); }, true},
      {"ESInitStream", [](const EngineApi& a, ESHandle x) { return a.ESInitStream(x); }, true},
      {"ESPlay", [](const EngineApi& a, ESHandle x) { return a.ESPlay(x); }, false},
      {"ESClose", [](const EngineApi& a, ESHandle x) { return a.ESClose(x); }, true},
      {"ESOpen", [](const EngineApi& a, ESHandle x) { return a.ESOpen(x); }, false},
      {"ESInitStream", [](const EngineApi& a, ESHandle x) { return a.ESInitStream(x); }, true},
      {"ESPlay", [](const EngineApi& a, ESHandle x) { return a.ESPlay(x); }, false},
      {"ESDeInitModule", [](const EngineApi& a, ESHandle x) { return a.ESDeInitModule(x); }, true},
  };
  int failures = 0;
  for (const Step& step : steps) {
    auto started = Clock::now();
    ESBool result = step.call(*e, h);
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    bool slow = step.measured && ms >= 1000;
    std::printf("probe: %s with the server frozen: %.1f ms%s%s\n", step.entry, ms,
                result ? "" : ", FAILED", slow ? ", TOO SLOW" : "");
    if (!result || slow) ++failures;
  }
  Stage(stage, "measured");
  if (!WaitForStage(stage, "thawed")) return 1;

  // A new handle, its own device: heard whole once the server runs again.
  h = e->ESInitModule();
  e->ESSetInputName(h, file);
  e->ESSetOutputMode(h, outputMode);
  if (!e->ESOpen(h) || !e->ESInitStream(h) || !e->ESPlay(h))
    return std::printf("probe: could not start after the thaw, %d\n", e->ESLastError(h)), 1;
  if (!WaitForEnd(*e, h)) return std::printf("probe: mode 3 never came after the thaw\n"), 1;
  e->ESDeInitModule(h);
  return failures ? 1 : 0;
}

// Whole: the pieces heard add up to every round's tone, at its pitch.  The restart follows the
// end within a few milliseconds, so rounds are not told apart by silence; and on a starved
// machine the sound server may run dry inside a round, which inserts a silence (splitting the
// piece) but loses nothing.  So the judge counts time and pitch, not pieces.
static int Judge(const char* path, int count, double seconds) {
  std::vector<ToneSegment> tones = FindTones(ReadFile(path), 44100, 2);
  double total = 0, weightedPitch = 0;
  for (const ToneSegment& t : tones) {
    total += t.seconds;
    weightedPitch += t.frequency * t.seconds;
  }
  const bool pitch = total > 0 && std::fabs(weightedPitch / total - 440) < 5;
  bool ok = pitch && std::fabs(total - count * seconds) < 0.03;
  std::printf("probe: %s, total %.3f s: %s\n", Describe(tones).c_str(), total,
              ok ? "whole" : "WRONG");
  return ok ? 0 : 1;
}

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  if ((argc == 3 || argc == 4) && std::string(argv[1]) == "play") {
    bool directSound = argc == 4 && std::string(argv[3]) == "directsound";
    return Play(argv[2], directSound ? ES_OUTPUT_DIRECTSOUND : ES_OUTPUT_MMSYSTEM);
  }
  if (argc == 5 && std::string(argv[1]) == "hang") {
    bool directSound = std::string(argv[3]) == "directsound";
    return Hang(argv[2], directSound ? ES_OUTPUT_DIRECTSOUND : ES_OUTPUT_MMSYSTEM, argv[4]);
  }
  if (argc == 5 && std::string(argv[1]) == "judge")
    return Judge(argv[2], std::atoi(argv[3]), std::atof(argv[4]));
  std::printf(
      "usage: sound_probe play FILE [waveout|directsound] | judge RAW COUNT SECONDS |"
      " hang FILE waveout|directsound STAGE\n");
  return 2;
}
