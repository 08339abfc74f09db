// Paths longer than MAX_PATH reach the file functions only in their extended-length form
// ("\\?\C:\..." or "\\?\UNC\server\..."), which turns off the system's length limit.
#pragma once

#include <string>

namespace forms::win32 {

// The path in extended-length form when it is long enough to need it; otherwise as it is.
std::wstring ForLongPaths(const std::wstring& path);

}  // namespace forms::win32
