// Where the engine module lies for the Windows tests: beside the test program, as beside the
// product's exe.
#pragma once

#include <windows.h>

#include <string>

namespace enginetest {

inline std::string ModuleBesideExe() {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, n);
  folder.erase(folder.find_last_of(L"\\/") + 1);
  std::string narrow(folder.begin(), folder.end());
  return narrow + "elamp.esp";
}

}  // namespace enginetest
