/*
 * Starts the program as a child process and drives it from outside with xdotool and synthetic keys
 * and clicks. The constructor stores the tree window's number, which Choose needs to find where to
 * click; PlayFile and MusicBox then go through Choose to open a chooser and EnterPath to fill it
 * in. The fixed sleeps give a menu or dialog time to take the keyboard, so keys are not sent too
 * early.
 */
#include "native_program.h"

#include <signal.h>

#include <sstream>
#include <stdexcept>
#include <thread>

#include "harness/typing.h"
#include "harness/wait.h"
#include "harness/xdo.h"

namespace bench {

using namespace std::chrono_literals;

NativeProgram::NativeProgram(const std::filesystem::path& program,
                             const std::filesystem::path& workingDir,
                             const std::filesystem::path& log)
    : process_(std::make_unique<e2e::ChildProcess>(std::vector<std::string>{program.string()}, log,
                                                   workingDir)) {
  tree_ = WaitForWindow("Pinewink Player 1.0");
}

NativeProgram::~NativeProgram() {
  // Asks the program to end and kills it only if it is still running after 10 seconds.
  process_->Signal(SIGTERM);
  if (!process_->WaitForExit(10s)) process_->Kill();
}

// The first visible window of the program with this title, by xdotool's window number.
std::string NativeProgram::WaitForWindow(const std::string& title) {
  std::string found;
  // Repeats the search until a line comes back. The anchors around the title, which xdotool reads
  // as a pattern, keep "Open" from matching a longer title.
  e2e::WaitUntil([&] {
    e2e::CommandResult listed =
        e2e::Run({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(process_->Pid()),
                  "--name", "^" + title + "$"},
                 10s);
    std::istringstream lines(listed.out);
    return static_cast<bool>(std::getline(lines, found)) && !found.empty();
  });
  if (found.empty()) throw std::runtime_error("no window \"" + title + "\" of the native program");
  return found;
}

void NativeProgram::Choose(Item item) {
  // Asked anew at each call, so the click follows a window that has moved.
  e2e::CommandResult geometry = e2e::Run({"xdotool", "getwindowgeometry", "--shell", tree_});
  int x = 0, y = 0;
  std::istringstream lines(geometry.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("X=", 0) == 0) x = std::stoi(line.substr(2));
    if (line.rfind("Y=", 0) == 0) y = std::stoi(line.substr(2));
  }
  e2e::xdo::RightClickAt({x + 38, y + 100});  // low on the tree's trunk, inside its outline
  std::this_thread::sleep_for(1s);            // the menu maps and takes the keyboard
  // The item's value is its number of "Down" presses: kMusicBox takes three.
  for (int i = 0; i < item; ++i) e2e::xdo::Key("Down");
  e2e::xdo::Key("Return");
  e2e::xdo::MoveTo({2, 2});
}

void NativeProgram::EnterPath(const std::string& dialogTitle, const std::filesystem::path& path) {
  WaitForWindow(dialogTitle);
  std::this_thread::sleep_for(500ms);  // the chooser takes the keyboard once it is drawn
  // Opens the chooser's location field, so the whole path can be typed at once.
  e2e::xdo::Key("ctrl+l");
  e2e::xdo::Type(path.string());
  e2e::xdo::Key("Return");
}

void NativeProgram::PlayFile(const std::filesystem::path& file) {
  Choose(kPlayFile);
  EnterPath("Open", file);
}

void NativeProgram::MusicBox(const std::filesystem::path& folder) {
  Choose(kMusicBox);
  EnterPath("Select Music Directory", folder);
}

}  // namespace bench
