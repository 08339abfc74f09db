#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <iterator>
#include <thread>

#include "esplay/terminal.h"

struct esplay::KeyTerminal::Saved {
  termios mode;
};

namespace esplay {
namespace {

// The signals that end a program at its terminal (Ctrl+C, Ctrl+\, a closed terminal, kill): each
// first puts the terminal back, since the keeper's destructor never runs then.
constexpr int kEndingSignals[] = {SIGINT, SIGQUIT, SIGHUP, SIGTERM};

// What the handler puts back: written before the handlers are set, read only by them.
termios gModeToPutBack;
struct sigaction gHandlersBefore[std::size(kEndingSignals)];

extern "C" void PutBackAndEnd(int signal) {
  tcsetattr(STDIN_FILENO, TCSANOW, &gModeToPutBack);
  // The status line stays; the shell's prompt starts on a line of its own.
  if (isatty(STDOUT_FILENO)) (void)!write(STDOUT_FILENO, "\n", 1);
  // Ended by the signal as without this handler, so a shell sees what ended it.
  ::signal(signal, SIG_DFL);
  raise(signal);
}

void SetEndingHandlers() {
  for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
    struct sigaction handler {};
    sigaction(kEndingSignals[i], nullptr, &gHandlersBefore[i]);
    if (gHandlersBefore[i].sa_handler == SIG_IGN) continue;  // nohup and the like: still ignored
    handler.sa_handler = PutBackAndEnd;
    sigemptyset(&handler.sa_mask);
    sigaction(kEndingSignals[i], &handler, nullptr);
  }
}

void RestoreHandlers() {
  for (size_t i = 0; i < std::size(kEndingSignals); ++i)
    sigaction(kEndingSignals[i], &gHandlersBefore[i], nullptr);
}

}  // namespace

std::unique_ptr<KeyTerminal> KeyTerminal::TakeStandardInput() {
  auto saved = std::make_unique<Saved>();
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved->mode) != 0) return nullptr;
  // A program started in the background would be stopped for touching the terminal's mode.
  if (tcgetpgrp(STDIN_FILENO) != getpgrp()) return nullptr;
  gModeToPutBack = saved->mode;
  SetEndingHandlers();
  // Signals stay on: Ctrl+C and Ctrl+Z do what they do for any program.  Reads return at once;
  // ReadKeys waits with poll.
  termios keys = saved->mode;
  keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  keys.c_cc[VMIN] = 0;
  keys.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &keys) != 0) {
    RestoreHandlers();
    return nullptr;
  }
  return std::unique_ptr<KeyTerminal>(new KeyTerminal(std::move(saved)));
}

KeyTerminal::KeyTerminal(std::unique_ptr<Saved> saved) : saved_(std::move(saved)) {}

KeyTerminal::~KeyTerminal() {
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_->mode);
  RestoreHandlers();
}

std::string KeyTerminal::ReadKeys(std::chrono::milliseconds wait) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, static_cast<int>(wait.count())) <= 0) return "";
  if (input.revents & (POLLHUP | POLLERR | POLLNVAL)) {
    // A terminal gone away answers every poll at once: wait as asked instead of spinning.
    std::this_thread::sleep_for(wait);
    return "";
  }
  char bytes[64];
  const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
  return got > 0 ? std::string(bytes, static_cast<size_t>(got)) : "";
}

}  // namespace esplay
