// The system's modal file and folder choosers.
#pragma once

#include <optional>
#include <string>

#include "forms/Backend.h"
#include "forms/win32/ShellLibraries.h"

namespace forms::win32 {

// "desc|patterns|desc|patterns" as GetOpenFileName wants it: each part ended by a NUL, and the
// whole list by a second NUL.  An empty filter stays empty (no filter at all).
std::wstring DialogFilterFrom(const std::wstring& filter);

// A relative start folder (".") made absolute against the current directory; empty stays empty.
std::wstring AbsoluteFolder(const std::wstring& folder);

// Nothing when the user cancels.  The shell's entries come from the caller, who has them ready.
std::optional<std::wstring> RunOpenFileDialog(const ShellEntries& shell,
                                              const OpenDialogParams& params);
std::optional<std::wstring> RunBrowseForFolder(const ShellEntries& shell,
                                               const FolderDialogParams& params);

}  // namespace forms::win32
