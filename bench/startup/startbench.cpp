// Start-up time of a Win32 program to its visible window, measured from inside the same Wine
// (or Windows) so that nothing but the program's own start lies between the two clock readings:
// the clock starts just before CreateProcess and stops when a top-level window of the new
// process with the given title is visible.  The program is then closed with WM_CLOSE.
//
//   startbench RUNS PROGRAM TITLE [BASELINE BASELINE_TITLE]
//
// With a baseline, the runs alternate between the two programs (so that a slow spell of the
// machine hits both alike) and the ratio of the medians is printed.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

struct Search {
  DWORD processId;
  const wchar_t* title;
  HWND found;
};

BOOL CALLBACK CheckWindow(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId || !IsWindowVisible(window)) return TRUE;
  wchar_t title[256] = L"";
  GetWindowTextW(window, title, 256);
  if (std::wcscmp(title, search->title) != 0) return TRUE;
  search->found = window;
  return FALSE;
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// One start; a negative result when the program did not show its window within 30 s.
double TimeOneStart(const std::wstring& program, const wchar_t* title) {
  std::wstring commandLine = L"\"" + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    std::fwprintf(stderr, L"cannot start %ls (error %lu)\n", program.c_str(), GetLastError());
    return -1;
  }
  Search search{process.dwProcessId, title, nullptr};
  for (;;) {
    EnumWindows(CheckWindow, reinterpret_cast<LPARAM>(&search));
    QueryPerformanceCounter(&end);
    if (search.found || Seconds(start, end) > 30) break;
    Sleep(0);
  }
  const double seconds = search.found ? Seconds(start, end) : -1;
  if (search.found) PostMessageW(search.found, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, 10000);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return seconds;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Report(const wchar_t* name, const std::vector<double>& times) {
  std::wprintf(L"%ls: median %.1f ms, min %.1f ms, max %.1f ms over %zu runs\n", name,
               Median(times) * 1000, *std::min_element(times.begin(), times.end()) * 1000,
               *std::max_element(times.begin(), times.end()) * 1000, times.size());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4 && argc != 6) {
    std::fwprintf(stderr, L"usage: startbench RUNS PROGRAM TITLE [BASELINE BASELINE_TITLE]\n");
    return 2;
  }
  const int runs = std::max(1, _wtoi(argv[1]));
  const bool withBaseline = argc == 6;
  std::vector<double> program, baseline;
  // One start of each first, not counted: it brings the files into the cache.
  TimeOneStart(argv[2], argv[3]);
  if (withBaseline) TimeOneStart(argv[4], argv[5]);
  for (int i = 0; i < runs; ++i) {
    const double p = TimeOneStart(argv[2], argv[3]);
    if (p < 0) return 1;
    program.push_back(p);
    if (withBaseline) {
      const double b = TimeOneStart(argv[4], argv[5]);
      if (b < 0) return 1;
      baseline.push_back(b);
    }
  }
  Report(argv[2], program);
  if (withBaseline) {
    Report(argv[4], baseline);
    std::wprintf(L"ratio of the medians: %.3f\n", Median(program) / Median(baseline));
  }
  return 0;
}
