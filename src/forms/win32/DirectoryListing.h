// The entries of one folder that match a mask, as the folder scanner reads them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "forms/Backend.h"

namespace forms::win32 {

// Nothing when the folder cannot be read; an empty list when it can but nothing matches.  "." and
// ".." are not entries.
std::optional<std::vector<DirectoryEntry>> ListMatchingEntries(const std::wstring& folder,
                                                               const std::wstring& mask);

}  // namespace forms::win32
