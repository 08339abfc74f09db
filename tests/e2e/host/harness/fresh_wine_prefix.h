// A Wine prefix made from nothing for one test, as a Windows machine that has never seen the
// program: `wineboot -i` in an empty folder and nothing else, with a wineserver of its own.  While
// the object lives, WINEPREFIX of this process points at it, so every Wine program the test starts
// from then on (the program, the driver) runs in it, under that one server.  When it goes away,
// everything that ran in it is ended, the folder (some 600 MB) is removed and the test
// environment's prefix is back.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "harness/process.h"
#include "harness/scoped_environment.h"

namespace e2e {

class FreshWinePrefix {
 public:
  // Makes the prefix in `folder` (whatever was there goes: a leftover of an interrupted run);
  // takes some seconds.  What wineboot and the server print goes beside it.
  explicit FreshWinePrefix(std::filesystem::path folder);
  ~FreshWinePrefix();
  FreshWinePrefix(const FreshWinePrefix&) = delete;
  FreshWinePrefix& operator=(const FreshWinePrefix&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  void Dismantle();

  std::filesystem::path path_;
  std::optional<ScopedEnvironment> prefix_;
  std::optional<ChildProcess> server_;
};

}  // namespace e2e
