// The Debian package that cpack in this tree wrote (PINEWINK_DEB), unpacked the way dpkg lays it
// out on a user's machine (dpkg -x) into a fresh scratch root.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "harness/process.h"

namespace linux_e2e {

inline ::testing::AssertionResult UnpackPackage(const std::filesystem::path& root) {
  if (!std::filesystem::exists(PINEWINK_DEB))
    return ::testing::AssertionFailure()
           << PINEWINK_DEB << " is missing: scripts/test makes it (cpack in the linux tree)";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  const e2e::CommandResult unpacked = e2e::Run({"dpkg", "-x", PINEWINK_DEB, root.string()});
  if (!unpacked.Succeeded()) return ::testing::AssertionFailure() << unpacked.err;
  return ::testing::AssertionSuccess();
}

}  // namespace linux_e2e
