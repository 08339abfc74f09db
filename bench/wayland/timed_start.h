// One timed start of the program, as both start-up helpers make it: the screen first clear of
// the tree of the start before (taken for this start's, it would give a time of nothing), then
// the clock read right before the exec and stopped when the screen first shows the tree.  Both
// waits end at a deadline generous enough for a machine shared with other helpers' builds.
#pragma once

#include <functional>
#include <string>

#include "child_program.h"

namespace bench {

inline constexpr double kStartDeadlineMs = 30000;

// Looks with `shown` until the tree is no longer on the screen, with `pause` between two looks
// (the caller's way of waiting for the screen to change).  Throws if it stays past the deadline.
void WaitUntilGone(const std::function<bool()>& shown, const std::function<void()>& pause);

// Starts the program and returns the milliseconds from right before its exec until `shown` first
// holds; `shown` is asked again and again and may itself wait for the screen to change.  The
// program is ended again before this returns.  Throws if it ends first or the deadline passes.
double MsUntilShown(const std::string& program, const ChildProgram::Environment& environment,
                    const std::function<bool()>& shown);

}  // namespace bench
