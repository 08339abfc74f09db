#include "engine/thread_priority.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace elamp {

bool IsPriorityLevel(int32_t level) {
  return level == -15 || level == 15 || (level >= -2 && level <= 2);
}

void ApplyPriorityToCurrentThread(int32_t level) {
#ifdef _WIN32
  SetThreadPriority(GetCurrentThread(), level);
#else
  int nice = 0;
  switch (level) {
    case -15:
      nice = 19;
      break;
    case -2:
      nice = 10;
      break;
    case -1:
      nice = 5;
      break;
    case 1:
      nice = -5;
      break;
    case 2:
      nice = -10;
      break;
    case 15:
      nice = -20;
      break;
    default:
      nice = 0;
      break;
  }
  // On Linux a thread id names one thread for setpriority.
  pid_t thread = static_cast<pid_t>(syscall(SYS_gettid));
  if (setpriority(PRIO_PROCESS, static_cast<id_t>(thread), nice) != 0) {
    // Not permitted: playback runs at the inherited priority.
  }
#endif
}

}  // namespace elamp
