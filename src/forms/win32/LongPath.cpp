#include "forms/win32/LongPath.h"

#include <algorithm>

#include "forms/win32/Win32Api.h"

namespace forms::win32 {

std::wstring ForLongPaths(const std::wstring& path) {
  // A folder name leaves room for an 8.3 name below it: 248 is the limit for folders.
  constexpr size_t kLongestPlainPath = MAX_PATH - 12;
  if (path.size() < kLongestPlainPath || path.starts_with(L"\\\\?\\")) return path;
  std::wstring normal = path;
  std::replace(normal.begin(), normal.end(), L'/', L'\\');  // the extended form takes no '/'
  if (normal.size() >= 3 && normal[1] == L':' && normal[2] == L'\\') return L"\\\\?\\" + normal;
  if (normal.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + normal.substr(2);
  return path;  // relative: the system resolves it, within its limit
}

}  // namespace forms::win32
