// The folder scanner's view of a Linux folder: names that match a Windows-style mask ("*.mp3",
// letter case ignored as Windows matches them), hidden meaning a leading dot.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "forms/Backend.h"

namespace forms::gtk {

bool MatchesMask(const std::wstring& name, const std::wstring& mask);

// Nothing when the folder cannot be read.
std::optional<std::vector<DirectoryEntry>> ListMatchingEntries(const std::wstring& folder,
                                                               const std::wstring& mask);

}  // namespace forms::gtk
