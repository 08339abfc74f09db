#include "base/long_path.h"

#include <algorithm>

namespace base {

std::wstring ForLongPaths(std::wstring_view path) {
  // MAX_PATH less room for an 8.3 name below a folder: 248 is the system's limit for folders.
  constexpr size_t kMaxPath = 260;
  constexpr size_t kLongestPlainPath = kMaxPath - 12;
  if (path.size() < kLongestPlainPath || path.starts_with(L"\\\\?\\")) return std::wstring(path);
  std::wstring normal(path);
  std::replace(normal.begin(), normal.end(), L'/', L'\\');  // the extended form takes no '/'
  if (normal.size() >= 3 && normal[1] == L':' && normal[2] == L'\\') return L"\\\\?\\" + normal;
  if (normal.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + normal.substr(2);
  return std::wstring(path);
}

}  // namespace base
