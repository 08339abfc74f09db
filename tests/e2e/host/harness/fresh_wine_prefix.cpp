#include "harness/fresh_wine_prefix.h"

#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "harness/media.h"

namespace e2e {

FreshWinePrefix::FreshWinePrefix(std::filesystem::path folder) : path_(std::move(folder)) {
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
  const std::filesystem::path logFolder = path_.parent_path();
  prefix_.emplace("WINEPREFIX", path_.string());
  try {
    // A persistent server for the test's many short driver calls, each of which would otherwise
    // start and stop one.
    server_.emplace(std::vector<std::string>{"wineserver", "-f", "-p"},
                    logFolder / "fresh-prefix-wineserver.log");
    CommandResult boot = Run({"wineboot", "-i"}, 180s);
    WriteFile(logFolder / "fresh-prefix-wineboot.log", boot.out + boot.err);
    if (!boot.Succeeded() || !std::filesystem::exists(path_ / "drive_c" / "windows")) {
      throw std::runtime_error("wineboot -i could not make a prefix in " + path_.string() +
                               (boot.timedOut ? " in time" : "") + "; see " +
                               (logFolder / "fresh-prefix-wineboot.log").string());
    }
  } catch (...) {
    Dismantle();
    throw;
  }
}

FreshWinePrefix::~FreshWinePrefix() {
  Dismantle();
}

void FreshWinePrefix::Dismantle() {
  try {
    // Ends every Wine process of this prefix, then its server.
    Run({"wineserver", "-k"}, 20s);
  } catch (...) {
    // Killing the server below ends them as well.
  }
  if (server_ && !server_->WaitForExit(10s)) server_->Kill();
  server_.reset();
  prefix_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace e2e
