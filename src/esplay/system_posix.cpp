#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "esplay/system.h"

namespace esplay {

const char* const kNullDevice = "/dev/null";

bool StdoutIsTerminal() {
  return isatty(fileno(stdout));
}

std::optional<std::string> WhyUnreadable(const std::string& file) {
  const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  // O_NONBLOCK: a named pipe without a writer must not hold the check up.  A folder opens for
  // reading here, but has no bytes to read.
  struct stat facts {};
  const int error = fstat(fd, &facts) != 0 ? errno : S_ISDIR(facts.st_mode) ? EISDIR : 0;
  close(fd);
  if (error != 0) return std::strerror(error);
  return std::nullopt;
}

}  // namespace esplay
