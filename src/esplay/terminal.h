// Standard input's terminal in single-key mode: keys arrive as typed, without Enter and without
// being echoed.  One source file per platform: termios here, the console on Windows.
#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace esplay {

class KeyTerminal {
 public:
  // Puts standard input's terminal into single-key mode and returns its keeper; nothing when
  // standard input is not a terminal (a pipe, a file, no console), which is left as it is.
  static std::unique_ptr<KeyTerminal> TakeStandardInput();
  // Puts the terminal back into the mode it was found in.
  ~KeyTerminal();
  KeyTerminal(const KeyTerminal&) = delete;
  KeyTerminal& operator=(const KeyTerminal&) = delete;

  // Waits up to `wait` for keys and returns what was typed, as the bytes a terminal sends for
  // those keys (cursor keys as escape sequences); "" when nothing came.
  std::string ReadKeys(std::chrono::milliseconds wait);

  struct Saved;  // the platform's record of the mode to put back

 private:
  explicit KeyTerminal(std::unique_ptr<Saved> saved);
  std::unique_ptr<Saved> saved_;
};

}  // namespace esplay
