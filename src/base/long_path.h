// Windows paths longer than MAX_PATH reach the file functions only in their extended-length form
// ("\\?\C:\..." or "\\?\UNC\server\..."), which turns off the system's length limit.  Pure text
// work, so it is the same code (and the same tests) on every build.
#pragma once

#include <string>
#include <string_view>

namespace base {

// The path in extended-length form when it is long enough to need it; otherwise as it is.  A
// relative path stays as it is: the system resolves it, within its limit.
std::wstring ForLongPaths(std::wstring_view path);

}  // namespace base
