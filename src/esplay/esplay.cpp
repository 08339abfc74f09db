// esplay: plays MP3 files through the player component (TElPlayer) and the engine module beside
// this program, one after another, each as often as asked.
#include "esplay.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "ElSounds.h"
#include "options.h"
#include "report.h"
#include "system.h"

namespace {

using elsounds::TElPlayer;
using elsounds::TElSException;

constexpr uint8_t kModeClosed = 0, kModeEnded = 3, kModePlaying = 4, kModePaused = 5;

int32_t LengthOrUnknown(TElPlayer& player) {
  try {
    return player.GetSize();
  } catch (const TElSException&) {
    return -1;  // a stream that cannot be measured still plays
  }
}

// Waits for the end of the track; raises when the engine reports a failure on the way. A track
// that plays in real time is looked at a few times a second (each look wakes the process); one
// decoded to a file or to nothing ends as fast as decoding goes, so it is looked at often.
void WaitForEnd(TElPlayer& player, int32_t durationMs, bool showProgress) {
  const bool realTime =
      player.OutputMode() == elsounds::omMMSystem || player.OutputMode() == elsounds::omDirectSound;
  const auto pollEvery = std::chrono::milliseconds(realTime ? 200 : 2);
  auto lastShown = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  for (;;) {
    uint8_t mode = player.GetPlayerMode();
    if (mode == kModeEnded) break;
    if (mode != kModePlaying && mode != kModePaused) {
      // The engine stops a track on its own only when the sound device fails.
      throw TElSException(6);
    }
    auto now = std::chrono::steady_clock::now();
    if (showProgress && now - lastShown >= std::chrono::milliseconds(250)) {
      std::printf("\r%s ", esplay::ProgressLine(player.GetPosition(), durationMs).c_str());
      std::fflush(stdout);
      lastShown = now;
    }
    std::this_thread::sleep_for(pollEvery);
  }
  if (showProgress) std::printf("\r%s\n", esplay::ProgressLine(durationMs, durationMs).c_str());
}

// Plays one file `rounds` times: the start sequence once, then the restart on each end.
void PlayFile(TElPlayer& player, const std::string& file, int rounds, bool showProgress) {
  if (player.GetPlayerMode() != kModeClosed) player.Close();
  player.SetInputName(file);
  player.Open();
  const int32_t duration = LengthOrUnknown(player);
  const TElPlayer::StreamInfo info = player.GetInfo();
  for (int round = 1; round <= rounds; ++round) {
    std::printf("%s\n", esplay::TrackLine(file, duration, info, round, rounds).c_str());
    std::fflush(stdout);
    player.InitStream();
    player.Play();
    WaitForEnd(player, duration, showProgress);
  }
  player.Close();
}

// Loads and sets up the engine; says why on standard error and returns false when it cannot.
bool StartEngine(TElPlayer& player, const esplay::Options& options) {
  player.SetPathToDLL("elamp.esp");
  try {
    player.InitModule();
    if (options.priority) player.SetPriority(*options.priority);
    player.SetOutputMode(options.outputMode);
    player.SetOutputName(options.outputName);
    return true;
  } catch (const TElSException& e) {
    std::fprintf(stderr, "esplay: %s.\n", e.what());
    return false;
  }
}

int PlayFiles(TElPlayer& player, const esplay::Options& options) {
  std::printf("%s\n", esplay::EngineLine(player.ModuleName(), player.Extensions()).c_str());
  const bool showProgress = esplay::StdoutIsTerminal();
  int status = esplay::kExitPlayed;
  for (const std::string& file : options.files) {
    // The engine has one message for every input it cannot use; a file that does not open at
    // all is named with the system's reason instead.
    if (std::optional<std::string> reason = esplay::WhyUnreadable(file)) {
      std::fprintf(stderr, "esplay: %s: %s.\n", file.c_str(), reason->c_str());
      status = esplay::kExitFailed;
      continue;
    }
    try {
      PlayFile(player, file, options.repeat, showProgress);
    } catch (const TElSException& e) {
      if (showProgress) std::printf("\n");
      std::fprintf(stderr, "esplay: %s: %s.\n", file.c_str(), e.what());
      status = esplay::kExitFailed;
      try {
        player.Close();
      } catch (const TElSException&) {
      }
    }
  }
  return status;
}

}  // namespace

namespace esplay {

int RunEsplay(const std::vector<std::string>& args) {
  std::string error;
  std::optional<Options> options = ParseOptions(args, &error);
  if (!options) {
    std::fprintf(stderr, "esplay: %s\n%s", error.c_str(), kUsage);
    return kExitBadCommand;
  }
  if (options->request == Request::kHelp) {
    std::fputs(kUsage, stdout);
    return kExitPlayed;
  }
  if (options->request == Request::kVersion) std::printf("esplay %s\n", ESPLAY_VERSION);

  elsounds::TElPlayerMan manager;
  TElPlayer& player = *manager.AddPlayer();
  if (!StartEngine(player, *options)) return kExitFailed;
  int status = kExitPlayed;
  if (options->request == Request::kVersion)
    std::printf("%s\n", EngineVersionLine(player.ModuleName(), player.Version()).c_str());
  else
    status = PlayFiles(player, *options);
  player.DeInitModule();
  return status;
}

}  // namespace esplay
