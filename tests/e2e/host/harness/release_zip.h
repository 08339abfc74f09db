// The Windows release that scripts/package writes (build/package/pinewink-<version>-win32.zip),
// and that zip unpacked as a user unpacks it: into a folder of its own, far from the build tree.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

// The zip (PINEWINK_RELEASE_ZIP overrides the configured one).  Throws, saying how to make it,
// when it is not there.
std::filesystem::path ReleaseZip();

// The names of the zip's entries, as unzip lists them.
std::vector<std::string> ZipEntries(const std::filesystem::path& zip);

// The zip unpacked with unzip into a new folder under /tmp, which goes away with the object.
class UnpackedRelease {
 public:
  explicit UnpackedRelease(const std::filesystem::path& zip);
  ~UnpackedRelease();
  UnpackedRelease(const UnpackedRelease&) = delete;
  UnpackedRelease& operator=(const UnpackedRelease&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

}  // namespace e2e
