#include <windows.h>

#include "esplay/terminal.h"

struct esplay::KeyTerminal::Saved {
  HANDLE input;
  DWORD mode;
};

namespace esplay {
namespace {

// What the console's Ctrl+C handler puts back before the default handler ends the program.
HANDLE gInputToPutBack = nullptr;
DWORD gModeToPutBack = 0;

BOOL WINAPI PutBackOnCtrl(DWORD) {
  SetConsoleMode(gInputToPutBack, gModeToPutBack);
  return FALSE;  // not handled: the system's default handler, next in line, ends the program
}

// A cursor key as a terminal sends it: ESC [ X, or ESC [ 1 ; 2 X with Shift.
std::string CursorKey(char final, bool shift) {
  return shift ? std::string("\x1b[1;2") + final : std::string("\x1b[") + final;
}

void AppendKey(const KEY_EVENT_RECORD& key, std::string& bytes) {
  if (!key.bKeyDown) return;
  const bool shift = key.dwControlKeyState & SHIFT_PRESSED;
  for (WORD i = 0; i < key.wRepeatCount; ++i) {
    switch (key.wVirtualKeyCode) {
      case VK_UP:
        bytes += CursorKey('A', shift);
        break;
      case VK_DOWN:
        bytes += CursorKey('B', shift);
        break;
      case VK_RIGHT:
        bytes += CursorKey('C', shift);
        break;
      case VK_LEFT:
        bytes += CursorKey('D', shift);
        break;
      default:
        // The keys esplay answers are all plain ASCII characters.
        if (key.uChar.UnicodeChar > 0 && key.uChar.UnicodeChar < 0x80)
          bytes += static_cast<char>(key.uChar.UnicodeChar);
    }
  }
}

}  // namespace

std::unique_ptr<KeyTerminal> KeyTerminal::TakeStandardInput() {
  auto saved = std::make_unique<Saved>();
  saved->input = GetStdHandle(STD_INPUT_HANDLE);
  // Only a console has a console mode; a pipe or a file is left as it is.
  if (saved->input == nullptr || saved->input == INVALID_HANDLE_VALUE ||
      !GetConsoleMode(saved->input, &saved->mode))
    return nullptr;
  gInputToPutBack = saved->input;
  gModeToPutBack = saved->mode;
  SetConsoleCtrlHandler(PutBackOnCtrl, TRUE);
  // Ctrl+C stays the system's (processed input); keys come one by one and are not echoed.
  const DWORD keys = (saved->mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT)) |
                     ENABLE_PROCESSED_INPUT;
  if (!SetConsoleMode(saved->input, keys)) {
    SetConsoleCtrlHandler(PutBackOnCtrl, FALSE);
    return nullptr;
  }
  return std::unique_ptr<KeyTerminal>(new KeyTerminal(std::move(saved)));
}

KeyTerminal::KeyTerminal(std::unique_ptr<Saved> saved) : saved_(std::move(saved)) {}

KeyTerminal::~KeyTerminal() {
  SetConsoleMode(saved_->input, saved_->mode);
  SetConsoleCtrlHandler(PutBackOnCtrl, FALSE);
}

std::string KeyTerminal::ReadKeys(std::chrono::milliseconds wait) {
  std::string bytes;
  if (WaitForSingleObject(saved_->input, static_cast<DWORD>(wait.count())) != WAIT_OBJECT_0)
    return bytes;
  INPUT_RECORD records[32];
  DWORD got = 0;
  // Mouse, focus and size events wake the wait too; they are read and passed over.
  if (!ReadConsoleInputW(saved_->input, records, 32, &got)) {
    Sleep(static_cast<DWORD>(wait.count()));  // a console gone away: no spinning
    return bytes;
  }
  for (DWORD i = 0; i < got; ++i)
    if (records[i].EventType == KEY_EVENT) AppendKey(records[i].Event.KeyEvent, bytes);
  return bytes;
}

}  // namespace esplay
