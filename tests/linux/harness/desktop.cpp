#include "harness/desktop.h"

#include <cstdlib>
#include <string>

#include "harness/wait.h"
#include "harness/x11_windows.h"

namespace linux_e2e {

namespace {
std::string Missing(std::initializer_list<const char*> names) {
  std::string missing;
  for (const char* name : names) {
    const char* value = std::getenv(name);
    if (!value || !*value) missing += (missing.empty() ? "" : ", ") + std::string(name);
  }
  return missing;
}
}  // namespace

std::string MissingDisplay() {
  return Missing({"DISPLAY"});
}

std::string MissingSound() {
  return Missing({"DISPLAY", "PULSE_SERVER", "PINEWINK_NULL_SINK"});
}

std::filesystem::path ArtifactDir() {
  const char* root = std::getenv("PINEWINK_LINUX_ARTIFACTS");
  std::filesystem::path dir = root && *root ? root : PINEWINK_LINUX_ARTIFACTS_DEFAULT;
  if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name)
      if (c == '/') c = '_';  // parameterised names
    // The sound cases run at the same time under PulseAudio and under PipeWire (scripts/test):
    // each keeps its own folder, or one would overwrite the other's screenshots and recordings.
    if (const char* server = std::getenv("PINEWINK_SOUND_SERVER");
        server && std::string(server) == "pipewire")
      name += "@pipewire";
    dir /= name;
  }
  std::filesystem::create_directories(dir);
  return dir;
}

WindowManager::WindowManager() {
  X11Windows x;
  if (x.WindowManagerRunning()) return;
  x.ForgetEndedWindowManager();
  started_ = std::make_unique<e2e::ChildProcess>(std::vector<std::string>{"openbox"},
                                                 ArtifactDir() / "openbox.log");
  // Ready once it takes in a new window: a program that opens the display earlier may learn
  // only part of what the manager supports (GDK reads that list once), and a panel mapped
  // while it is still starting may never be counted out of the work area.
  if (!e2e::WaitUntil([&] { return x.WindowManagerRunning() && x.WorkArea().has_value(); }))
    throw std::runtime_error("openbox did not take the display");
  if (!x.WindowManagerTakesNewWindows())
    throw std::runtime_error("openbox took the display but manages no new window");
}

WindowManager::~WindowManager() {
  if (!started_) return;
  started_->Signal(SIGTERM);
  if (!started_->WaitForExit(e2e::kDeadline)) started_->Kill();
  // Gone from the display too (the server drops a client's windows after it has gone): the next
  // test must not take a dying manager for a running one.
  X11Windows x;
  e2e::WaitUntil([&] { return !x.WindowManagerRunning(); });
}

}  // namespace linux_e2e
