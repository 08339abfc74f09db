#include "forms/win32/ShellLibraries.h"

#include <stdexcept>
#include <string>

#include "forms/Text.h"

namespace forms::win32 {

namespace {

struct LoadedShell {
  ShellEntries entries;
  decltype(&::OleInitialize) oleInitialize;
  decltype(&::OleUninitialize) oleUninitialize;
};

HMODULE LoadSystemLibrary(const wchar_t* name) {
  // No "cannot find" box from the system: the caller reports the failure itself.
  DWORD previousMode = 0;
  const BOOL modeSet =
      SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
  HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  const DWORD error = GetLastError();
  if (modeSet) SetThreadErrorMode(previousMode, nullptr);
  if (!module)
    throw std::runtime_error("The system library " + ToUtf8(name) + " cannot be loaded (error " +
                             std::to_string(error) + ")");
  return module;
}

template <typename Entry>
void Bind(Entry& entry, HMODULE module, const wchar_t* library, const char* name) {
  const FARPROC found = GetProcAddress(module, name);
  if (!found)
    throw std::runtime_error("The system library " + ToUtf8(library) + " has no entry " + name);
  // Through the generic function pointer type, which converts to any other without a warning.
  entry = reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(found));
}

// For an entry the backend can do without: left null when the library lacks it.
template <typename Entry>
void BindIfThere(Entry& entry, HMODULE module, const char* name) {
  const FARPROC found = GetProcAddress(module, name);
  entry = found ? reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(found)) : nullptr;
}

// Never freed (see the header): a handle that has been taken stays valid for the process.
LoadedShell LoadShell() {
  HMODULE comdlg32 = LoadSystemLibrary(L"comdlg32.dll");
  HMODULE shell32 = LoadSystemLibrary(L"shell32.dll");
  HMODULE ole32 = LoadSystemLibrary(L"ole32.dll");
  LoadedShell shell{};
  Bind(shell.entries.getOpenFileName, comdlg32, L"comdlg32.dll", "GetOpenFileNameW");
  Bind(shell.entries.browseForFolder, shell32, L"shell32.dll", "SHBrowseForFolderW");
  Bind(shell.entries.pathFromIdList, shell32, L"shell32.dll", "SHGetPathFromIDListW");
  BindIfThere(shell.entries.nameFromIdList, shell32, "SHGetNameFromIDList");
  BindIfThere(shell.entries.bindToParent, shell32, "SHBindToParent");
  Bind(shell.entries.shellExecute, shell32, L"shell32.dll", "ShellExecuteW");
  Bind(shell.entries.taskMemFree, ole32, L"ole32.dll", "CoTaskMemFree");
  Bind(shell.oleInitialize, ole32, L"ole32.dll", "OleInitialize");
  Bind(shell.oleUninitialize, ole32, L"ole32.dll", "OleUninitialize");
  return shell;
}

// Loaded by the first caller; one whose loading threw leaves it to the next caller to try again.
const LoadedShell& Shell() {
  static const LoadedShell shell = LoadShell();
  return shell;
}

}  // namespace

ShellLibraries::~ShellLibraries() {
  if (oleInitialized_) Shell().oleUninitialize();
}

const ShellEntries& ShellLibraries::Entries() {
  const LoadedShell& shell = Shell();
  if (!oleAttempted_) {
    oleAttempted_ = true;
    // S_FALSE (already initialised on this thread) must be balanced too; a thread in the other
    // apartment model cannot be changed and is left alone: the dialogs still run there.
    oleInitialized_ = SUCCEEDED(shell.oleInitialize(nullptr));
  }
  return shell.entries;
}

}  // namespace forms::win32
