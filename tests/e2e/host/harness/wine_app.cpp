#include "harness/wine_app.h"

#include <algorithm>
#include <stdexcept>

#include "harness/environment.h"
#include "harness/stated_start.h"

namespace e2e {

WineApp::WineApp(Driver& driver, const std::filesystem::path& exe, std::vector<std::string> args,
                 const std::filesystem::path& workingDir)
    : driver_(driver), exeName_(exe.filename().string()) {
  if (!std::filesystem::exists(exe)) {
    throw std::runtime_error(exe.string() + " is missing: build the win32 tree first");
  }
  EnterStatedStart(driver_, exeName_);
  earlierPids_ = driver_.ProcessIds(exeName_);
  log_ = ArtifactDir() / (exeName_ + ".log");
  std::vector<std::string> argv = {"wine", exe.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  process_.emplace(argv, log_, workingDir.empty() ? exe.parent_path() : workingDir);
}

WineApp::~WineApp() {
  try {
    Stop();
  } catch (...) {
    // Cleanup must not throw; the ChildProcess below still kills what is left.
  }
}

unsigned WineApp::WindowsPid(std::chrono::milliseconds deadline) {
  if (windowsPid_) return *windowsPid_;
  bool found = WaitUntil(
      [this] {
        for (unsigned pid : driver_.ProcessIds(exeName_)) {
          if (std::find(earlierPids_.begin(), earlierPids_.end(), pid) == earlierPids_.end()) {
            windowsPid_ = pid;
            return true;
          }
        }
        if (!process_->Running()) {
          throw std::runtime_error(exeName_ + " ended before it was seen (exit " +
                                   std::to_string(process_->ExitStatus().value_or(-1)) + "); see " +
                                   log_.string());
        }
        return false;
      },
      deadline);
  if (!found) throw std::runtime_error(exeName_ + " did not start; see " + log_.string());
  return *windowsPid_;
}

Hwnd WineApp::WaitForWindow(WindowQuery query, std::chrono::milliseconds deadline) {
  auto start = std::chrono::steady_clock::now();
  query.pid = WindowsPid(deadline);
  auto left = deadline - std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - start);
  if (auto window = driver_.FindWindow(query, std::max<std::chrono::milliseconds>(left, 0ms))) {
    return *window;
  }
  std::string listing;
  for (const WindowSummary& w : driver_.Windows(*query.pid)) {
    listing += "\n  " + HwndText(w.hwnd) + " class=" + w.className + " title=" + w.title +
               " visible=" + std::to_string(w.visible);
  }
  throw std::runtime_error("no window with class \"" + query.className.value_or("*") +
                           "\" and title \"" + query.title.value_or("*") + "\" in " + exeName_ +
                           "; its windows:" + listing);
}

bool WineApp::Running() {
  return process_ && process_->Running();
}

std::optional<int> WineApp::WaitForExit(std::chrono::milliseconds deadline) {
  return process_->WaitForExit(deadline);
}

void WineApp::RequestClose() {
  for (const WindowSummary& window : driver_.Windows(WindowsPid())) {
    if (!window.visible) continue;
    try {
      driver_.Post(window.hwnd, "WM_CLOSE");
    } catch (const std::exception&) {
      // The close of an earlier window (the main one) may have ended the program and taken
      // this window with it; only a window that is still there and refused the post is a fault.
      if (driver_.Info(window.hwnd).exists) throw;
    }
  }
}

void WineApp::Stop() {
  if (!Running()) return;
  if (!windowsPid_) {
    process_->Kill();  // never seen from inside Wine: nothing to ask it
    return;
  }
  try {
    driver_.Terminate(*windowsPid_);
  } catch (const std::exception&) {
    // Gone in the meantime, or Wine would not: the kill below settles it.
  }
  if (!process_->WaitForExit(10s)) process_->Kill();
}

}  // namespace e2e
