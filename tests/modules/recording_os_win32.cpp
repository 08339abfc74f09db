#include <windows.h>

#include "recording.h"

namespace recording {
namespace {

// The same spelling of the path that the player's loader uses, so that both name one module.
std::wstring WindowsPath(const std::string& utf8) {
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  for (wchar_t& c : wide)
    if (c == L'/') c = L'\\';
  return wide;
}

}  // namespace

// Under Wine the build's paths are Unix paths ("/work/..."): rooted, but without a drive.  They
// live on the drive of the test program, which sits in the same build tree.
std::string NativeBuildPath(const std::string& buildPath) {
  if (buildPath.size() < 2 || buildPath[0] != '/' || buildPath[1] == '/') return buildPath;
  wchar_t exe[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameW(nullptr, exe, sizeof exe / sizeof exe[0]);
  if (length < 2 || exe[1] != L':') return buildPath;
  return std::string(1, static_cast<char>(exe[0])) + ":" + buildPath;
}

void* OpenModuleFile(const std::string& path) {
  return LoadLibraryExW(WindowsPath(path).c_str(), nullptr,
                        LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
}

void* FindExport(void* module, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void CloseModuleFile(void* module) {
  FreeLibrary(static_cast<HMODULE>(module));
}

bool IsModuleLoaded(const std::string& path) {
  return GetModuleHandleW(WindowsPath(path).c_str()) != nullptr;
}

}  // namespace recording
