// Processes under the same wineserver, by Windows process id (which is not the Linux PID).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace wdriver {

struct ProcessEntry {
  DWORD processId;
  std::wstring exeName;
};

// Every process, or those whose executable name matches (case-insensitive, e.g. "pinewink.exe").
std::vector<ProcessEntry> ListProcesses(const std::wstring& exeName = L"");

// GDI and USER objects, handles and memory of one process; prints "error=..." if it is gone.
int PrintResources(DWORD processId);

// Ends a process at once (a harness's last resort when a program would not close).
int TerminateById(DWORD processId, UINT exitCode);

}  // namespace wdriver
