// The Linux side of a Windows program under Wine: which Linux process runs it, and what the
// kernel says it has used.  CPU time is the sum of its threads' scheduler clocks, exact to the
// nanosecond, so a second of music can be costed to well under a millisecond.
#pragma once

#include <sys/types.h>

#include <string>

namespace bench {

// The process whose command name starts with `name` ("pinewink.exe", "esplay.exe",
// "wineserver") and whose WINEPREFIX is this environment's; 0 if there is none.
pid_t FindInThisPrefix(const std::string& name);

// CPU seconds used so far by all live threads of the process.
double CpuSeconds(pid_t pid);
// The same from the process's own user and system times (whole clock ticks, but counting
// threads that have ended too): a cross-check of the above.
double CpuSecondsByTicks(pid_t pid);

// Peak and current resident memory (VmHWM, VmRSS) in KiB; -1 when unknown.
long long PeakResidentKiB(pid_t pid);
long long ResidentKiB(pid_t pid);

// Threads of the process now.
long long Threads(pid_t pid);

}  // namespace bench
