// The folder scanner's view of a Linux folder: names that match a Windows-style mask
// (forms/FileMask.h), hidden meaning a leading dot.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "forms/Backend.h"

namespace forms::gtk {

// Nothing when the folder cannot be read.
std::optional<std::vector<DirectoryEntry>> ListMatchingEntries(const std::wstring& folder,
                                                               const std::wstring& mask);

}  // namespace forms::gtk
