/*
 * Reads what the kernel publishes under /proc as text and turns it into process ids, CPU seconds,
 * KiB and thread counts. FindInThisPrefix supplies the pid that the other functions take; each
 * call opens its files afresh and keeps nothing between calls. When the pid has gone, the
 * functions that walk its task folder give 0 and the others give -1, so none of these readings
 * throws for a process that has ended.
 */
#include "linux_side.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace bench {

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `environment` is a run of NAME=value entries, each ended by a NUL. Whole entries are compared,
// so WINEPREFIX=/a does not match WINEPREFIX=/a2. A last entry without a NUL still counts, since
// compare() clips the length.
bool HasVariable(const std::string& environment, const std::string& assignment) {
  size_t start = 0;
  while (start < environment.size()) {
    const size_t end = environment.find('\0', start);
    if (environment.compare(start, end - start, assignment) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

long long StatusKiB(pid_t pid, const std::string& key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    // The colon keeps a key from matching a longer one. atoll skips the blanks after it and stops
    // before the unit.
    if (line.rfind(key + ":", 0) == 0) return std::atoll(line.c_str() + key.size() + 1);
  }
  return -1;
}

}  // namespace

pid_t FindInThisPrefix(const std::string& name) {
  const char* prefix = std::getenv("WINEPREFIX");
  const std::string wanted = std::string("WINEPREFIX=") + (prefix ? prefix : "");
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string id = entry.path().filename().string();
    if (id.find_first_not_of("0123456789") != std::string::npos) continue;
    // A prefix test, because the kernel cuts long command names short and ends the file with a
    // newline.
    if (ReadText(entry.path() / "comm").rfind(name, 0) != 0) continue;
    if (HasVariable(ReadText(entry.path() / "environ"), wanted)) return std::stoi(id);
  }
  return 0;
}

double CpuSeconds(pid_t pid) {
  double seconds = 0;
  std::error_code error;
  const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
  // The error_code forms end the walk quietly if the process exits during it; the plain ones would
  // throw.
  for (auto it = fs::directory_iterator(tasks, error); !error && it != fs::directory_iterator();
       it.increment(error)) {
    // schedstat: nanoseconds on the CPU, nanoseconds waiting, time slices.
    std::ifstream in(it->path() / "schedstat");
    long long nanoseconds = 0;
    if (in >> nanoseconds) seconds += nanoseconds / 1e9;
  }
  return seconds;
}

double CpuSecondsByTicks(pid_t pid) {
  const std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
  // The command name in parentheses may hold spaces; the fields after it are plain.
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  // Skips the parenthesis and the space: from "12 (a b) S 1" the rest is "S 1", so the first field
  // read is number 3.
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  long long userTicks = 0, systemTicks = 0;
  // After the name: state is field 3; utime and stime are fields 14 and 15.
  for (int index = 3; index <= 15 && fields >> field; ++index) {
    if (index == 14) userTicks = std::atoll(field.c_str());
    if (index == 15) systemTicks = std::atoll(field.c_str());
  }
  // At 100 ticks a second, 250 ticks make 2.5 seconds.
  return static_cast<double>(userTicks + systemTicks) / sysconf(_SC_CLK_TCK);
}

long long Threads(pid_t pid) {
  long long count = 0;
  std::error_code error;
  const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
  for (auto it = fs::directory_iterator(tasks, error); !error && it != fs::directory_iterator();
       it.increment(error)) {
    ++count;
  }
  return count;
}

long long PeakResidentKiB(pid_t pid) {
  return StatusKiB(pid, "VmHWM");
}

long long ResidentKiB(pid_t pid) {
  return StatusKiB(pid, "VmRSS");
}

}  // namespace bench
