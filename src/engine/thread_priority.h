// The playback thread's priority, given as a Windows thread-priority level.
#pragma once

#include <cstdint>

namespace elamp {

// The levels ESSetPriority accepts: -15 (idle), -2..2, 15 (time critical).
bool IsPriorityLevel(int32_t level);

// Applies the level to the calling thread. On Linux the level becomes a nice value of the thread;
// raising it needs a privilege, and a refusal leaves the thread as it was.
void ApplyPriorityToCurrentThread(int32_t level);

}  // namespace elamp
