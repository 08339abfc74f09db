// The shell's libraries -- comdlg32 (the open dialog), shell32 (the folder browser and the "open"
// action) and ole32 (the apartment both need) -- taken on when a dialog or a shell call is first
// wanted instead of with the program.  Most runs of a desktop ornament never open a dialog, and
// under Wine merely importing these libraries (and the dozen they pull in) makes the window
// appear a tenth later.
//
// Who owns what:
//  - The libraries are loaded once per process, from the system folder only (never the program's
//    folder, the current folder or PATH, where anything may lie), and stay loaded until the
//    process ends: the shell leaves threads, hooks and windows of its own behind after a call
//    returns (the folder browser's change notifications, the "open" action's conversation with
//    the handler it starts), and unmapping their code under them would crash at exit.
//  - Each ShellLibraries object owns one OLE initialisation of the thread that first asks it for
//    the entries -- the GUI thread, like every backend call -- and undoes it when it goes, on that
//    same thread.  An object that was never asked initialises nothing and undoes nothing.
#pragma once

#include "forms/win32/Win32Api.h"

namespace forms::win32 {

// The entries of the shell's libraries that the backend calls.
struct ShellEntries {
  decltype(&::GetOpenFileNameW) getOpenFileName;
  decltype(&::SHBrowseForFolderW) browseForFolder;
  decltype(&::SHGetPathFromIDListW) pathFromIdList;
  // The path of any length (SHGetPathFromIDListW stops at MAX_PATH); null where the system
  // has none, and then pathFromIdList serves.
  decltype(&::SHGetNameFromIDList) nameFromIdList;
  // The folder that holds an item list's last item; null where the system has none.
  decltype(&::SHBindToParent) bindToParent;
  decltype(&::ShellExecuteW) shellExecute;
  decltype(&::CoTaskMemFree) taskMemFree;
};

class ShellLibraries {
 public:
  ShellLibraries() = default;  // loads and initialises nothing yet
  ~ShellLibraries();
  ShellLibraries(const ShellLibraries&) = delete;
  ShellLibraries& operator=(const ShellLibraries&) = delete;

  // The bound entries, with OLE initialised on the calling thread.  The first call in the process
  // loads the libraries; a failure throws std::runtime_error naming the library or entry that
  // could not be had, and the next call tries again.
  const ShellEntries& Entries();

 private:
  bool oleInitialized_ = false;
  bool oleAttempted_ = false;
};

}  // namespace forms::win32
