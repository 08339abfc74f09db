// What the soak samples of the program every so many track changes: Windows' own counts through
// the driver (which Wine 8 partly leaves at 0), the kernel handles from the server's handle
// table, the number of its top-level windows, and the Linux process's memory and descriptors.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "harness/driver.h"

namespace soak {

struct Census {
  std::size_t changes = 0;
  long long gdiObjects = 0;
  long long userObjects = 0;
  long long handlesReported = 0;  // GetProcessHandleCount
  long long handles = 0;          // entries of the system handle table owned by the process
  long long windows = 0;
  long long workingSetKiB = 0;
  long long peakWorkingSetKiB = 0;
  long long unixRssKiB = 0;
  long long unixFds = 0;
};

class ProcessCensus {
 public:
  // censusExe: handle_census.exe, run under Wine beside the program.
  ProcessCensus(e2e::Driver& driver, std::filesystem::path censusExe, unsigned windowsPid);
  Census Take(std::size_t changes);

 private:
  e2e::Driver& driver_;
  std::filesystem::path censusExe_;
  unsigned windowsPid_;
  pid_t unixPid_;
};

void PrintHeader(std::ostream& out);
void PrintRow(std::ostream& out, const Census& census);

}  // namespace soak
