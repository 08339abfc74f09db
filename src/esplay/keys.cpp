/*
 * Turns the raw bytes a terminal sends into actions, and works out where a seek lands. The byte
 * string is walked once from the left: a plain byte is looked up directly, while an escape
 * sequence is first measured to its final byte and then matched as a cursor key. Nothing is kept
 * between calls, so each call must receive whole sequences. The seek arithmetic is separate and
 * needs only the action, the position and the length.
 */
#include "esplay/keys.h"

#include <algorithm>
#include <optional>

namespace esplay {
namespace {

constexpr char kEscape = '\x1b';

std::optional<KeyAction> ActionForByte(char byte) {
  switch (byte) {
    case ' ':
      return KeyAction::kTogglePause;
    case ',':
      return KeyAction::kSeekBackFar;
    case '.':
      return KeyAction::kSeekForwardFar;
    case '+':
      return KeyAction::kVolumeUp;
    case '-':
      return KeyAction::kVolumeDown;
    case 'n':
      return KeyAction::kNextFile;
    case 'b':
      return KeyAction::kPreviousFile;
    case 'r':
      return KeyAction::kRestart;
    case 'i':
      return KeyAction::kShowInfo;
    case 'h':
      return KeyAction::kShowKeys;
    case 'q':
      return KeyAction::kQuit;
    default:
      return std::nullopt;
  }
}

// A cursor key's final byte with its modifier: ESC [ A..D plain, ESC [ 1 ; 2 A..D with Shift
// (the form xterm and tmux send), ESC O A..D in a keypad's application mode.
std::optional<KeyAction> ActionForCursorKey(char final, const std::string& parameters) {
  const bool plain = parameters.empty() || parameters == "1";
  const bool shift = parameters == "1;2";
  if (!plain && !shift) return std::nullopt;  // Ctrl, Alt and the like are not ours
  // Shift turns the 5 s seek of Left and Right into the 30 s one; Up and Down have no far form, so
  // with Shift they give nothing.
  switch (final) {
    case 'A':
      // The explicit std::optional is needed because a KeyAction and std::nullopt have no common
      // type for the conditional.
      return plain ? std::optional(KeyAction::kVolumeUp) : std::nullopt;
    case 'B':
      return plain ? std::optional(KeyAction::kVolumeDown) : std::nullopt;
    case 'C':
      return plain ? KeyAction::kSeekForward : KeyAction::kSeekForwardFar;
    case 'D':
      return plain ? KeyAction::kSeekBack : KeyAction::kSeekBackFar;
    default:
      return std::nullopt;
  }
}

}  // namespace

// The text must end in a newline: the answer to h cuts off the last character, whatever it is,
// before printing.
const char* const kKeysHelp =
    "Keys, when esplay runs at a terminal (standard input and output):\n"
    "  space            pause / resume\n"
    "  Left, Right      seek 5 s back / forward\n"
    "  Shift+Left, ,    seek 30 s back\n"
    "  Shift+Right, .   seek 30 s forward\n"
    "  Up, +            volume up\n"
    "  Down, -          volume down\n"
    "  n, b             next / previous file\n"
    "  r                restart the file\n"
    "  i                show the stream information and the tags\n"
    "  h                show these keys\n"
    "  q                quit\n";

std::vector<KeyAction> ActionsForKeys(const std::string& bytes) {
  std::vector<KeyAction> actions;
  size_t at = 0;
  while (at < bytes.size()) {
    if (bytes[at] != kEscape) {
      if (std::optional<KeyAction> action = ActionForByte(bytes[at])) actions.push_back(*action);
      ++at;
      continue;
    }
    if (at + 1 >= bytes.size()) break;  // Escape alone, or a sequence cut off
    const char kind = bytes[at + 1];
    if (kind == 'O') {  // SS3: one final byte
      if (at + 2 >= bytes.size()) break;
      if (std::optional<KeyAction> action = ActionForCursorKey(bytes[at + 2], ""))
        actions.push_back(*action);
      at += 3;
    } else if (kind == '[') {  // CSI: parameter bytes, then one final byte in @..~
      // For ESC [ 1 ; 2 C at 0, end moves from 2 to 5, the parameters are the three bytes "1;2",
      // and reading goes on at 6.
      size_t end = at + 2;
      while (end < bytes.size() && (bytes[end] < '@' || bytes[end] > '~')) ++end;
      if (end >= bytes.size()) break;
      if (std::optional<KeyAction> action =
              ActionForCursorKey(bytes[end], bytes.substr(at + 2, end - at - 2)))
        actions.push_back(*action);
      at = end + 1;
    } else {
      // Both bytes are skipped, so Alt+q does not quit.
      at += 2;  // Alt with a key: not ours
    }
  }
  return actions;
}

int32_t SeekTarget(KeyAction action, int32_t positionMs, int32_t lengthMs) {
  // 64 bits, so that a step added near INT32_MAX cannot overflow before the clamp.
  int64_t target = positionMs;
  switch (action) {
    case KeyAction::kSeekBack:
      target -= kSeekStepMs;
      break;
    case KeyAction::kSeekForward:
      target += kSeekStepMs;
      break;
    case KeyAction::kSeekBackFar:
      target -= kFarSeekStepMs;
      break;
    case KeyAction::kSeekForwardFar:
      target += kFarSeekStepMs;
      break;
    default:
      break;
  }
  // With a length of 180000, a forward step from 178000 gives 183000 and is cut to 180000; a step
  // back from 3000 gives -2000, which the clamp below raises to 0.
  if (lengthMs >= 0) target = std::min<int64_t>(target, lengthMs);
  return static_cast<int32_t>(std::clamp<int64_t>(target, 0, INT32_MAX));
}

}  // namespace esplay
