// The keys esplay answers while it plays on a terminal, and what each one asks for.  The platform
// hands over the bytes a terminal sends for the keys typed (cursor keys as escape sequences); the
// console half on Windows writes its key events as those same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace esplay {

enum class KeyAction {
  kTogglePause,     // space
  kSeekBack,        // Left
  kSeekForward,     // Right
  kSeekBackFar,     // Shift+Left or ,
  kSeekForwardFar,  // Shift+Right or .
  kVolumeUp,        // Up or +
  kVolumeDown,      // Down or -
  kNextFile,        // n
  kPreviousFile,    // b
  kRestart,         // r
  kShowInfo,        // i
  kShowKeys,        // h: the list below, for whoever forgot a key while playing
  kQuit,            // q
};

constexpr int32_t kSeekStepMs = 5000;
constexpr int32_t kFarSeekStepMs = 30000;

// The actions of the keys in `bytes`, in the order typed.  Bytes and escape sequences of other
// keys are passed over whole, so that an unknown key never reads as one of ours; a sequence cut
// off at the end of `bytes` is dropped (a terminal sends each key's sequence in one piece).
std::vector<KeyAction> ActionsForKeys(const std::string& bytes);

// Where a seek action goes from `positionMs`: never before the start, and never past the end
// when the length is known (negative when it is not).
int32_t SeekTarget(KeyAction action, int32_t positionMs, int32_t lengthMs);

// The keys as the usage lists them, and as h shows them while esplay plays.
extern const char* const kKeysHelp;

}  // namespace esplay
