/*
 * Two polling loops over MonotonicMs that throw once kStartDeadlineMs has passed; the callers'
 * callbacks do the looking and the waiting.
 */
#include "timed_start.h"

#include <stdexcept>

namespace bench {

void WaitUntilGone(const std::function<bool()>& shown, const std::function<void()>& pause) {
  const double from = MonotonicMs();
  while (shown()) {
    if (MonotonicMs() - from > kStartDeadlineMs)
      throw std::runtime_error("a tree from before stays on the screen");
    pause();
  }
}

double MsUntilShown(const std::string& program, const ChildProgram::Environment& environment,
                    const std::function<bool()>& shown) {
  const double startMs = MonotonicMs();
  ChildProgram child(program, environment);
  // `shown` is asked before Running(), so a tree seen on the screen counts even if the program has
  // just ended. The deadline is checked only between looks.
  while (!shown()) {
    if (!child.Running()) throw std::runtime_error("the program ended before its first frame");
    if (MonotonicMs() - startMs > kStartDeadlineMs)
      throw std::runtime_error("no tree on the screen within 30 s");
  }
  // Read before the child is ended: its end is no part of its start.
  return MonotonicMs() - startMs;
}

}  // namespace bench
