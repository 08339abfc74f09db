/*
 * Samples what one running program holds and prints it as table rows. The constructor looks up the
 * program's Linux pid once and keeps it, so the program must already be running then and every
 * later Take reads that same process. Take joins three sources in one Census: the driver, asked by
 * Windows pid, a helper run under wine, and the Linux process's folder in /proc.
 */
#include "process_census.h"

#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <stdexcept>

#include "harness/key_values.h"
#include "harness/process.h"

namespace soak {

namespace {

// A file that can't be opened, such as one of a process that has just ended, reads as empty text.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The Linux process that runs pinewink.exe in this Wine prefix.  Each test environment has a
// prefix of its own, so there is exactly one.
pid_t FindUnixPid() {
  const char* prefix = std::getenv("WINEPREFIX");
  const std::string wanted = std::string("WINEPREFIX=") + (prefix ? prefix : "");
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // comm ends in a newline, so this tests the start of the text, not equality.
    if (ReadText(entry.path() / "comm").rfind("pinewink.exe", 0) != 0) continue;
    const std::string environment = ReadText(entry.path() / "environ");
    size_t start = 0;
    while (start < environment.size()) {
      const size_t end = environment.find('\0', start);
      // environ is a run of NUL-ended entries. Comparing a whole entry keeps a prefix /tmp/a from
      // matching /tmp/ab.
      if (environment.compare(start, end - start, wanted) == 0) return std::stoi(name);
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  throw std::runtime_error("no Linux process runs pinewink.exe in " + wanted);
}

long long StatusKiB(pid_t pid, const std::string& key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    // From "VmRSS:   5120 kB" this skips the key and its colon; atoll passes the blanks and stops
    // before the unit, giving 5120.
    if (line.rfind(key + ":", 0) == 0) return std::atoll(line.c_str() + key.size() + 1);
  }
  return -1;
}

// Counts the entries of /proc/PID/fd, one per open descriptor. The error_code overloads make a
// folder that can't be read give 0 instead of an exception.
long long OpenDescriptors(pid_t pid) {
  long long count = 0;
  std::error_code error;
  for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    ++count;
  }
  return count;
}

}  // namespace

ProcessCensus::ProcessCensus(e2e::Driver& driver, std::filesystem::path censusExe,
                             unsigned windowsPid)
    : driver_(driver),
      censusExe_(std::move(censusExe)),
      windowsPid_(windowsPid),
      unixPid_(FindUnixPid()) {}

// The figures are read one after another while the program runs on, so a row is not a single
// instant. A failed helper throws and yields no row.
Census ProcessCensus::Take(std::size_t changes) {
  Census census;
  census.changes = changes;
  const e2e::ProcessResources resources = driver_.Resources(windowsPid_);
  census.gdiObjects = resources.gdiObjects;
  census.userObjects = resources.userObjects;
  census.handlesReported = resources.handles;
  census.workingSetKiB = resources.workingSet / 1024;
  census.peakWorkingSetKiB = resources.peakWorkingSet / 1024;
  census.windows = static_cast<long long>(driver_.Windows(windowsPid_).size());

  const e2e::CommandResult answer = e2e::Run(
      {"wine", censusExe_.string(), std::to_string(windowsPid_)}, std::chrono::seconds(60));
  if (!answer.Succeeded()) throw std::runtime_error("handle_census failed: " + answer.out);
  census.handles = e2e::KeyValues(answer.out).Number("handles");

  census.unixRssKiB = StatusKiB(unixPid_, "VmRSS");
  census.unixFds = OpenDescriptors(unixPid_);
  return census;
}

void PrintHeader(std::ostream& out) {
  out << std::setw(8) << "changes" << std::setw(6) << "gdi" << std::setw(6) << "user"
      << std::setw(9) << "hcount" << std::setw(9) << "handles" << std::setw(9) << "windows"
      << std::setw(12) << "wset_KiB" << std::setw(12) << "peak_KiB" << std::setw(12) << "rss_KiB"
      << std::setw(6) << "fds"
      << "\n";
}

// The widths must match PrintHeader's; setw holds for one item only, so each needs its own. endl
// flushes, so a row shows as soon as it is taken.
void PrintRow(std::ostream& out, const Census& c) {
  out << std::setw(8) << c.changes << std::setw(6) << c.gdiObjects << std::setw(6) << c.userObjects
      << std::setw(9) << c.handlesReported << std::setw(9) << c.handles << std::setw(9) << c.windows
      << std::setw(12) << c.workingSetKiB << std::setw(12) << c.peakWorkingSetKiB << std::setw(12)
      << c.unixRssKiB << std::setw(6) << c.unixFds << std::endl;
}

}  // namespace soak
