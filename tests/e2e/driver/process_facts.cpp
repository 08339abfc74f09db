/*
 * Looks at processes through short-lived handles: a snapshot for listing them, and OpenProcess for
 * measuring or ending one. Each operation asks only for its own access rights and reports a failed
 * open as an error line. Nothing is kept between calls.
 */
#include "process_facts.h"

#include <psapi.h>
#include <tlhelp32.h>

#include "output.h"

namespace wdriver {

namespace {

// Closes the handle on every way out of a function, including the early error returns. Copying is
// forbidden because two owners would close the same handle twice. It tests for null, which is how
// OpenProcess reports failure.
struct ProcessHandle {
  explicit ProcessHandle(HANDLE h) : handle(h) {}
  ~ProcessHandle() {
    if (handle) CloseHandle(handle);
  }
  ProcessHandle(const ProcessHandle&) = delete;
  ProcessHandle& operator=(const ProcessHandle&) = delete;
  HANDLE handle;
};

}  // namespace

std::vector<ProcessEntry> ListProcesses(const std::wstring& exeName) {
  std::vector<ProcessEntry> found;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  // A failed snapshot is INVALID_HANDLE_VALUE and not null, and it gives an empty list, just like
  // a name that matches nothing.
  if (snapshot == INVALID_HANDLE_VALUE) return found;
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless the size is set beforehand.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more;
       more = Process32NextW(snapshot, &entry)) {
    if (exeName.empty() || lstrcmpiW(entry.szExeFile, exeName.c_str()) == 0) {
      found.push_back({entry.th32ProcessID, entry.szExeFile});
    }
  }
  CloseHandle(snapshot);
  return found;
}

int PrintResources(DWORD processId) {
  ProcessHandle process(
      OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE, FALSE, processId));
  if (!process.handle) return Fail("cannot open process " + std::to_string(processId));
  PrintLine("pid", static_cast<long long>(processId));
  // Wine answers 0 for the GUI object counts it does not keep; the caller decides what that means.
  PrintLine("gdi_objects", static_cast<long long>(GetGuiResources(process.handle, GR_GDIOBJECTS)));
  PrintLine("user_objects",
            static_cast<long long>(GetGuiResources(process.handle, GR_USEROBJECTS)));
  DWORD handles = 0;
  // Here -1 means that the count could not be read, which keeps it apart from a true 0.
  PrintLine("handles",
            GetProcessHandleCount(process.handle, &handles) ? static_cast<long long>(handles) : -1);
  PROCESS_MEMORY_COUNTERS_EX memory{};
  // The size tells the API that this is the extended structure, which alone carries PrivateUsage.
  // If the call fails, the four memory lines are left out.
  memory.cb = sizeof memory;
  if (GetProcessMemoryInfo(process.handle, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                           sizeof memory)) {
    PrintLine("working_set", static_cast<long long>(memory.WorkingSetSize));
    PrintLine("peak_working_set", static_cast<long long>(memory.PeakWorkingSetSize));
    PrintLine("private_bytes", static_cast<long long>(memory.PrivateUsage));
    PrintLine("pagefile_bytes", static_cast<long long>(memory.PagefileUsage));
  }
  // A process that has ended can still be opened while someone holds a handle to it, so running=0
  // is a possible answer.
  DWORD exitCode = 0;
  GetExitCodeProcess(process.handle, &exitCode);
  PrintLine("running", exitCode == STILL_ACTIVE ? 1 : 0);
  return 0;
}

int TerminateById(DWORD processId, UINT exitCode) {
  ProcessHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId));
  if (!process.handle) return Fail("cannot open process " + std::to_string(processId));
  if (!TerminateProcess(process.handle, exitCode)) return Fail("TerminateProcess failed");
  // TerminateProcess does not wait for the process to end, so this gives it up to 5 seconds. The
  // wait needs the SYNCHRONIZE right requested above.
  WaitForSingleObject(process.handle, 5000);
  PrintLine("terminated", static_cast<long long>(processId));
  return 0;
}

}  // namespace wdriver
