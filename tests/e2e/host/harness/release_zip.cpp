/*
 * Locates the packaged zip, then lists or unpacks it by running unzip. A run that fails or times
 * out becomes an exception carrying what unzip wrote to stderr.
 */
#include "harness/release_zip.h"

#include <stdlib.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "harness/process.h"

namespace e2e {

std::filesystem::path ReleaseZip() {
  const char* overridden = std::getenv("PINEWINK_RELEASE_ZIP");
  // A variable that is set but empty counts as unset, so the configured default applies.
  std::filesystem::path zip = overridden && *overridden ? overridden : PINEWINK_RELEASE_ZIP_DEFAULT;
  if (!std::filesystem::exists(zip)) {
    throw std::runtime_error(zip.string() + " is missing: make it with scripts/package");
  }
  return zip;
}

std::vector<std::string> ZipEntries(const std::filesystem::path& zip) {
  CommandResult listing = Run({"unzip", "-Z1", zip.string()});
  if (!listing.Succeeded()) {
    throw std::runtime_error("unzip cannot list " + zip.string() + ": " + listing.err);
  }
  std::vector<std::string> names;
  std::istringstream lines(listing.out);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) names.push_back(line);
  }
  return names;
}

UnpackedRelease::UnpackedRelease(const std::filesystem::path& zip) {
  // mkdtemp writes the unique name over the X's, so this must be a writable array.
  char pattern[] = "/tmp/pinewink-release-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a folder to unpack the release");
  folder_ = pattern;
  CommandResult unpacked = Run({"unzip", "-q", zip.string(), "-d", folder_.string()});
  if (!unpacked.Succeeded()) {
    // The destructor does not run when the constructor throws, so the half-filled folder is
    // removed here.
    std::filesystem::remove_all(folder_);
    throw std::runtime_error("unzip could not unpack " + zip.string() + ": " + unpacked.err);
  }
}

UnpackedRelease::~UnpackedRelease() {
  // The error_code overload reports a failed removal without throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

}  // namespace e2e
