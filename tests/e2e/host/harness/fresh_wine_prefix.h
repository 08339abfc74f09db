// A Wine prefix made from nothing for one test, as a Windows machine that has never seen the
// program: a new folder under /tmp, `wineboot -i` and nothing else, and a wineserver of its own.
// While the object lives, WINEPREFIX of this process points at it, so every Wine program the
// test starts from then on (the program, the driver) runs in it, under that one server.  When it
// goes away, everything that ran in it is ended, the folder (some 600 MB) is removed and the
// test environment's prefix is back.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "harness/process.h"

namespace e2e {

class FreshWinePrefix {
 public:
  // Takes some seconds; what wineboot and the server print goes to logFolder.
  explicit FreshWinePrefix(const std::filesystem::path& logFolder);
  ~FreshWinePrefix();
  FreshWinePrefix(const FreshWinePrefix&) = delete;
  FreshWinePrefix& operator=(const FreshWinePrefix&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  void Dismantle();

  std::filesystem::path path_;
  std::optional<std::string> previous_;
  std::optional<ChildProcess> server_;
};

}  // namespace e2e
