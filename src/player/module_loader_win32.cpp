// LoadLibraryExW of a full path with the DLL-load-dir search flags: the module itself is taken
// from exactly that path, and its own dependencies (libmpg123) from its folder and the system's,
// never from the current folder or PATH.
#include <windows.h>

#include <cctype>
#include <vector>

#include "base/utf8.h"
#include "player/module_loader.h"

namespace elsounds {
namespace {

bool IsSlash(char c) {
  return c == '\\' || c == '/';
}

}  // namespace

// "C:\x", "C:/x" and UNC names "\\server\share".  A drive-relative "\x" or "C:x" depends on the
// current drive or folder, so it counts as relative and is taken from the program's folder.
bool IsAbsoluteModulePath(const std::string& path) {
  if (path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
      IsSlash(path[2]))
    return true;
  return path.size() >= 2 && IsSlash(path[0]) && IsSlash(path[1]);
}

std::string ProgramFolder() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return "";
    if (length < buffer.size()) {
      const std::wstring exe(buffer.data(), length);
      const size_t slash = exe.find_last_of(L"\\/");
      return slash == std::wstring::npos ? "" : base::ToUtf8(exe.substr(0, slash));
    }
    buffer.resize(buffer.size() * 2);  // truncated: a long path
  }
}

std::unique_ptr<LoadedModule> LoadedModule::LoadFullPath(const std::string& fullPath) {
  // A malformed name is refused rather than loaded as some other file's name.
  std::wstring wide = base::FromUtf8Exactly(fullPath).value_or(std::wstring());
  if (wide.empty()) return nullptr;
  // LoadLibraryExW asks for backslashes; the folder of the module is taken from this path.
  for (wchar_t& c : wide)
    if (c == L'/') c = L'\\';
  // No "cannot find" box from the system: a missing module is reported as an exception instead.
  DWORD previousMode = 0;
  const BOOL modeSet =
      SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
  HMODULE module = LoadLibraryExW(
      wide.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  // A Windows 7 without the update that brought the search flags refuses them as invalid.  The
  // module itself still comes from its full path; its dependencies are then looked for in its
  // own folder first.
  if (!module && GetLastError() == ERROR_INVALID_PARAMETER)
    module = LoadLibraryExW(wide.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (modeSet) SetThreadErrorMode(previousMode, nullptr);
  if (!module) return nullptr;
  return std::unique_ptr<LoadedModule>(new LoadedModule(module));
}

LoadedModule::~LoadedModule() {
  FreeLibrary(static_cast<HMODULE>(native_));
}

LoadedModule::EntryPoint LoadedModule::Find(const char* name) const {
  return reinterpret_cast<EntryPoint>(GetProcAddress(static_cast<HMODULE>(native_), name));
}

}  // namespace elsounds
