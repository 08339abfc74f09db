// esplay: plays MP3 files through the player component (TElPlayer) and the engine module beside
// this program, one after another, each as often as asked.  At a terminal (standard input and
// output) it answers keys while it plays (keys.h) and shows a status line; elsewhere it plays.
#include "esplay/esplay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "esplay/device_wait.h"
#include "esplay/keys.h"
#include "esplay/options.h"
#include "esplay/report.h"
#include "esplay/status_line.h"
#include "esplay/system.h"
#include "esplay/terminal.h"
#include "esplay/volume.h"
#include "player/ElSounds.h"

namespace {

using elsounds::TElPlayer;
using elsounds::TElSException;
using esplay::DeviceWait;
using KeyTerminalPtr = std::unique_ptr<esplay::KeyTerminal>;

// A failure that esplay concludes itself rather than one the engine reported, with esplay's own
// reason ("" for none): the engine's last reason belongs to something else.
class OwnFailure : public TElSException {
 public:
  explicit OwnFailure(std::string reason = "")
      : TElSException(ES_ERR_OUTPUT), reason_(std::move(reason)) {}
  const std::string& Reason() const { return reason_; }

 private:
  std::string reason_;
};

// A track that stopped although neither a key nor its end stopped it.
class TrackCutShort : public OwnFailure {};

// Why it failed: esplay's own reason, or the engine's, read at once, before another call can fail.
std::string ReasonOf(const TElSException& failure, const TElPlayer& player) {
  if (const auto* own = dynamic_cast<const OwnFailure*>(&failure)) return own->Reason();
  return player.LastErrorReason();
}

// What failed, and why where esplay or the engine said so.
std::string FailureText(const TElSException& failure, const TElPlayer& player) {
  return esplay::FailureText(failure.what(), ReasonOf(failure, player));
}

// A track decoded to a file or to nothing ends as fast as decoding goes: it is looked at often.
constexpr auto kFastLook = std::chrono::milliseconds(2);

// How playing a file came to an end: played out, or a key that leaves it.
enum class TrackEnd { kPlayed, kNextFile, kPreviousFile, kQuit };

// A person at the terminal: the keys typed, and the status line under the lines esplay prints.
class Keyboard {
 public:
  explicit Keyboard(KeyTerminalPtr terminal) : terminal_(std::move(terminal)) {}
  esplay::KeyTerminal& Terminal() { return *terminal_; }

  // A line of its own, in place of the status line, which the next Status draws again below.
  void Line(const std::string& text) {
    std::printf("%s%s\n", painter_.Erase().c_str(), text.c_str());
    std::fflush(stdout);
  }
  // Before something is written to standard error.
  void ClearStatus() {
    if (!painter_.Showing()) return;
    std::fputs(painter_.Erase().c_str(), stdout);
    std::fflush(stdout);
  }
  void Status(const esplay::PlayState& state) {
    std::fputs(painter_.Paint(esplay::StatusLine(state)).c_str(), stdout);
    std::fflush(stdout);
  }

 private:
  KeyTerminalPtr terminal_;
  esplay::StatusPainter painter_;
};

int32_t LengthOrUnknown(TElPlayer& player) {
  try {
    return player.GetSize();
  } catch (const TElSException&) {
    return -1;  // a stream that cannot be measured still plays
  }
}

// A track that its device cut short (the engine waits for a device that went away, and gives up
// only after minutes) ends like any other (mode 3), and the engine keeps the failure for the next
// start. ESPlay with nothing prepared gives it up then, and refuses only the mode
// when the track played to its end: so the failure is said for the file whose track it cut, not
// for the next one.
void RaiseFailureOfTheEnd(TElPlayer& player) {
  try {
    player.Play();
  } catch (const TElSException& e) {
    if (e.ErrorCode() != ES_ERR_MODE) throw;
  }
}

// Waits for the end of the track; raises when the engine reports a failure on the way. A track
// that plays in real time is looked at as its shown second changes, and often near its end
// (UntilNextLook: each look wakes the process).
void WaitForEnd(TElPlayer& player, int32_t durationMs, bool showProgress) {
  const bool realTime = player.PlaysInRealTime();
  for (;;) {
    uint8_t mode = player.GetPlayerMode();
    if (mode == ES_MODE_ENDED) break;
    if (mode != ES_MODE_PLAYING && mode != ES_MODE_PAUSED) {
      // The engine stops a track on its own only when the sound device fails.
      throw TrackCutShort();
    }
    const int32_t position = realTime || showProgress ? player.GetPosition() : 0;
    if (showProgress) {
      std::printf("\r%s ", esplay::ProgressLine(position, durationMs).c_str());
      std::fflush(stdout);
    }
    esplay::PlayState state;
    state.positionMs = position;
    state.lengthMs = durationMs;
    std::this_thread::sleep_for(realTime ? esplay::UntilNextLook(state) : kFastLook);
  }
  RaiseFailureOfTheEnd(player);
  if (showProgress) std::printf("\r%s\n", esplay::ProgressLine(durationMs, durationMs).c_str());
}

esplay::PlayState StateOf(TElPlayer& player, uint8_t mode, int32_t durationMs) {
  esplay::PlayState state;
  state.positionMs = player.GetPosition();
  state.lengthMs = durationMs;
  state.paused = mode == ES_MODE_PAUSED;
  if (player.CanSetVolume()) state.volumePercent = esplay::VolumePercent(player.GetVolume());
  return state;
}

// The open file's tags, as the engine reads them ("" each where it has none, or no ESGetTag).
esplay::TrackTags TagsOf(const TElPlayer& player) {
  return {player.Tag(ES_TAG_TITLE), player.Tag(ES_TAG_ARTIST), player.Tag(ES_TAG_ALBUM),
          player.Tag(ES_TAG_TRACK), player.Tag(ES_TAG_YEAR),   player.Tag(ES_TAG_GENRE)};
}

// Does what a key asks of the track that plays; returns how the track ends when the key ends it.
std::optional<TrackEnd> Answer(esplay::KeyAction action, TElPlayer& player, int32_t durationMs,
                               const TElPlayer::StreamInfo& info, Keyboard& keyboard) {
  using esplay::KeyAction;
  switch (action) {
    case KeyAction::kTogglePause:
      if (player.GetPlayerMode() == ES_MODE_PAUSED)
        player.Resume();
      else
        player.Pause();
      break;
    case KeyAction::kSeekBack:
    case KeyAction::kSeekForward:
    case KeyAction::kSeekBackFar:
    case KeyAction::kSeekForwardFar:
      player.SetPosition(esplay::SeekTarget(action, player.GetPosition(), durationMs));
      break;
    case KeyAction::kRestart:
      player.SetPosition(0);
      break;
    case KeyAction::kVolumeUp:
    case KeyAction::kVolumeDown:
      if (player.CanSetVolume())
        player.SetVolume(esplay::EngineVolume(esplay::SteppedVolume(
            esplay::VolumePercent(player.GetVolume()), action == KeyAction::kVolumeUp)));
      else
        keyboard.Line("The volume cannot be changed on this output.");
      break;
    case KeyAction::kShowInfo:
      keyboard.Line(esplay::StreamInfoLine(info) + "\n" + esplay::TagLines(TagsOf(player)));
      break;
    case KeyAction::kShowKeys: {
      const std::string keys = esplay::kKeysHelp;
      keyboard.Line(keys.substr(0, keys.size() - 1));  // Line ends it
      break;
    }
    case KeyAction::kNextFile:
      return TrackEnd::kNextFile;
    case KeyAction::kPreviousFile:
      return TrackEnd::kPreviousFile;
    case KeyAction::kQuit:
      return TrackEnd::kQuit;
  }
  return std::nullopt;
}

// WaitForEnd with a person at the keys: the status line a few times a second, and each key
// answered as it comes.  Raises as WaitForEnd does.
TrackEnd PlayWithKeys(TElPlayer& player, int32_t durationMs, const TElPlayer::StreamInfo& info,
                      Keyboard& keyboard) {
  const bool realTime = player.PlaysInRealTime();
  for (;;) {
    uint8_t mode = player.GetPlayerMode();
    if (mode == ES_MODE_ENDED) break;
    if (mode != ES_MODE_PLAYING && mode != ES_MODE_PAUSED) throw TrackCutShort();
    // The line at every look: a look comes as its second changes, and right after a key.
    const esplay::PlayState state = StateOf(player, mode, durationMs);
    keyboard.Status(state);
    const std::string keys =
        keyboard.Terminal().ReadKeys(realTime ? esplay::UntilNextLook(state) : kFastLook);
    for (esplay::KeyAction action : esplay::ActionsForKeys(keys)) {
      try {
        if (std::optional<TrackEnd> end = Answer(action, player, durationMs, info, keyboard))
          return *end;
      } catch (const TElSException& e) {
        // The track ended between the look at its mode and the key: nothing to pause or seek.
        if (e.ErrorCode() != ES_ERR_MODE) throw;
      }
    }
  }
  RaiseFailureOfTheEnd(player);
  keyboard.ClearStatus();
  return TrackEnd::kPlayed;
}

// Waits `pause` before the next try for a sound device; with a keyboard, a key that leaves the
// file (or the run) ends the wait, and the file, at once.
std::optional<TrackEnd> PauseBeforeNextTry(DeviceWait::Clock::duration pause, Keyboard* keyboard) {
  if (!keyboard) {
    std::this_thread::sleep_for(pause);
    return std::nullopt;
  }
  for (const auto until = DeviceWait::Clock::now() + pause;;) {
    const auto now = DeviceWait::Clock::now();
    if (now >= until) return std::nullopt;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
    for (esplay::KeyAction action : esplay::ActionsForKeys(
             keyboard->Terminal().ReadKeys(left + std::chrono::milliseconds(1)))) {
      if (action == esplay::KeyAction::kNextFile) return TrackEnd::kNextFile;
      if (action == esplay::KeyAction::kPreviousFile) return TrackEnd::kPreviousFile;
      if (action == esplay::KeyAction::kQuit) return TrackEnd::kQuit;
    }
  }
}

// One round of the open file: its track from the start to its end, or to a key that leaves it.
// A sound device that the track cannot have at its start (the engine reports that at once, or,
// when the device was still opening as ESInitStream returned, as the end of a track that was
// never heard) is waited for by DeviceWait, and the round begun again once one answers. One
// that failed after the track was heard was waited for by the engine already: that is reported.
TrackEnd PlayRound(TElPlayer& player, int32_t duration, const TElPlayer::StreamInfo& info,
                   bool showProgress, Keyboard* keyboard, DeviceWait& deviceWait) {
  for (;;) {
    std::optional<int32_t> startedAt;
    try {
      player.InitStream();
      player.Play();
      startedAt = player.GetPosition();
      TrackEnd end = TrackEnd::kPlayed;
      if (keyboard)
        end = PlayWithKeys(player, duration, info, *keyboard);
      else
        WaitForEnd(player, duration, showProgress);
      deviceWait.Reached();
      return end;
    } catch (const TElSException& e) {
      if (e.ErrorCode() != ES_ERR_OUTPUT || !player.PlaysInRealTime()) throw;
      if (startedAt && player.GetPosition() > *startedAt) {
        deviceWait.GaveUp();
        throw;
      }
      const std::string reason = ReasonOf(e, player);
      const DeviceWait::AfterFailedStart after = deviceWait.FailedStart(DeviceWait::Clock::now());
      if (after.waitedInVain) throw OwnFailure(elamp::DeviceRetry::GaveUpReason(reason));
      if (!after.pause) throw;
      if (after.waitBegins) {
        if (keyboard)
          keyboard->ClearStatus();
        else if (showProgress)
          std::printf("\n");
        std::fprintf(stderr, "esplay: waiting for a sound device: %s.\n",
                     esplay::FailureText(e.what(), reason).c_str());
        std::fflush(stderr);
      }
      if (std::optional<TrackEnd> left = PauseBeforeNextTry(*after.pause, keyboard)) return *left;
    }
  }
}

// Plays one file `rounds` times: the start sequence once, then the restart on each end.  With a
// keyboard, a key may leave the file before that.
TrackEnd PlayFile(TElPlayer& player, const std::string& file, int rounds, bool showProgress,
                  Keyboard* keyboard, DeviceWait& deviceWait) {
  if (player.GetPlayerMode() != ES_MODE_CLOSED) player.Close();
  player.SetInputName(file);
  player.Open();
  const int32_t duration = LengthOrUnknown(player);
  const TElPlayer::StreamInfo info = player.GetInfo();
  const std::string name = esplay::TrackName(file, TagsOf(player));
  for (int round = 1; round <= rounds; ++round) {
    const std::string trackLine = esplay::TrackLine(name, duration, info, round, rounds);
    if (keyboard) {
      keyboard->Line(trackLine);
    } else {
      std::printf("%s\n", trackLine.c_str());
      std::fflush(stdout);
    }
    const TrackEnd end = PlayRound(player, duration, info, showProgress, keyboard, deviceWait);
    if (end != TrackEnd::kPlayed) {
      if (keyboard) keyboard->ClearStatus();
      player.Close();
      return end;
    }
  }
  player.Close();
  return TrackEnd::kPlayed;
}

// Loads and sets up the engine; says why on standard error and returns false when it cannot.
bool StartEngine(TElPlayer& player, const esplay::Options& options) {
  player.SetPathToDLL("elamp.esp");
  try {
    player.InitModule();
    if (options.priority) player.SetPriority(*options.priority);
    player.SetOutputMode(options.outputMode);
    player.SetOutputName(options.outputName);
    if (options.startMs) player.SetStartPos(options.startMs);
    if (options.volumePercent) {
      if (player.CanSetVolume())
        player.SetVolume(esplay::EngineVolume(*options.volumePercent));
      else
        std::fprintf(stderr, "esplay: the volume cannot be changed on this output.\n");
    }
    return true;
  } catch (const TElSException& e) {
    std::fprintf(stderr, "esplay: %s.\n", FailureText(e, player).c_str());
    return false;
  }
}

// The files in turn.  With a keyboard, n and b move on and back, q ends the run; a file that
// fails is passed over in the direction the person was going.
int PlayFiles(TElPlayer& player, const esplay::Options& options, Keyboard* keyboard) {
  std::printf("%s\n", esplay::EngineLine(player.ModuleName(), player.Extensions()).c_str());
  const bool showProgress = esplay::StdoutIsTerminal();
  int status = esplay::kExitPlayed;
  const std::vector<std::string>& files = options.files;
  bool goingBack = false;
  size_t index = 0;
  DeviceWait deviceWait;  // across the files: a sound server that restarts between two of them
  auto passOver = [&] {
    status = esplay::kExitFailed;
    if (goingBack && index > 0) {
      --index;
    } else {
      goingBack = false;
      ++index;
    }
  };
  while (index < files.size()) {
    const std::string& file = files[index];
    // The engine has one message for every input it cannot use; a file that does not open at
    // all is named with the system's reason instead.
    if (std::optional<std::string> reason = esplay::WhyUnreadable(file)) {
      std::fprintf(stderr, "esplay: %s: %s.\n", file.c_str(), reason->c_str());
      passOver();
      continue;
    }
    TrackEnd end = TrackEnd::kPlayed;
    try {
      end = PlayFile(player, file, options.repeat, showProgress, keyboard, deviceWait);
    } catch (const TElSException& e) {
      const std::string failure = FailureText(e, player);
      if (keyboard)
        keyboard->ClearStatus();
      else if (showProgress)
        std::printf("\n");
      std::fprintf(stderr, "esplay: %s: %s.\n", file.c_str(), failure.c_str());
      try {
        player.Close();
      } catch (const TElSException&) {
      }
      passOver();
      continue;
    }
    switch (end) {
      case TrackEnd::kPlayed:
      case TrackEnd::kNextFile:
        goingBack = false;
        ++index;
        break;
      case TrackEnd::kPreviousFile:
        goingBack = true;
        if (index > 0) --index;  // the first file: from its start again
        break;
      case TrackEnd::kQuit:
        return status;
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
    std::fputs(kKeysHelp, stdout);
    return kExitPlayed;
  }
  if (options->request == Request::kVersion) std::printf("esplay %s\n", ESPLAY_VERSION);

  elsounds::TElPlayerMan manager;
  TElPlayer& player = *manager.AddPlayer();
  if (!StartEngine(player, *options)) return kExitFailed;
  int status = kExitPlayed;
  if (options->request == Request::kVersion) {
    std::printf("%s\n", EngineVersionLine(player.ModuleName(), player.Version()).c_str());
  } else {
    // Keys only where a person both types and sees: with standard output sent elsewhere (a
    // pager, a log, a test's pipe) the terminal may belong to another program, or be shared by
    // several esplays at once, each of which would put back a mode another one set.
    KeyTerminalPtr terminal = StdoutIsTerminal() ? KeyTerminal::TakeStandardInput() : nullptr;
    if (terminal) {
      Keyboard keyboard(std::move(terminal));  // puts the terminal back before the engine goes
      status = PlayFiles(player, *options, &keyboard);
    } else {
      status = PlayFiles(player, *options, nullptr);
    }
  }
  player.DeInitModule();
  return status;
}

}  // namespace esplay
