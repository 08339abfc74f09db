#include "harness/environment.h"

#include <cstdlib>

namespace e2e {

namespace {
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}
}  // namespace

std::string MissingEnvironment(bool needsSound) {
  std::string missing;
  auto check = [&missing](const char* name) {
    if (Variable(name).empty()) missing += (missing.empty() ? "" : ", ") + std::string(name);
  };
  check("DISPLAY");
  check("WINEPREFIX");
  if (needsSound) {
    check("PULSE_SERVER");
    check("PINEWINK_NULL_SINK");
  }
  return missing;
}

std::string NullSink() {
  return Variable("PINEWINK_NULL_SINK");
}

std::filesystem::path Win32Bin() {
  std::string overridden = Variable("PINEWINK_WIN32_BIN");
  return std::filesystem::path(overridden.empty() ? PINEWINK_WIN32_BIN_DEFAULT : overridden);
}

std::filesystem::path ArtifactDir() {
  std::string root = Variable("PINEWINK_E2E_ARTIFACTS");
  std::filesystem::path dir = root.empty() ? PINEWINK_E2E_ARTIFACTS_DEFAULT : root;
  if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name) {
      if (c == '/') c = '_';  // parameterised names
    }
    // The same case may run at the same time under a window manager and without one (scripts/test
    // runs the window cases both ways): each keeps its own folder, or one would clear the other's.
    if (const std::string manager = Variable("PINEWINK_WINDOW_MANAGER"); !manager.empty()) {
      name += "@" + manager;
    }
    dir /= name;
  }
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace e2e
