// Whether a file name matches a Windows-style mask, as the Windows file system matches them:
// '*' any run of characters, '?' one character, letter case ignored (CaseFolding.h); "*.*",
// "*" and an empty mask match every name, with a dot or without.
#pragma once

#include <string>

namespace forms {

bool MatchesMask(const std::wstring& name, const std::wstring& mask);

}  // namespace forms
