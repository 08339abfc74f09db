// A file held open by another Windows program without sharing, for as long as the object lives:
// the program under test then finds it in use, as a user does when another program has it.
#pragma once

#include <filesystem>
#include <optional>

#include "harness/process.h"

namespace e2e {

class FileHolder {
 public:
  // Returns once the file is held.
  explicit FileHolder(const std::filesystem::path& file);
  ~FileHolder();  // lets it go
  FileHolder(const FileHolder&) = delete;
  FileHolder& operator=(const FileHolder&) = delete;

 private:
  std::optional<ChildProcess> holder_;
};

}  // namespace e2e
