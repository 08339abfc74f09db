// A periodic GLib source for the program's timers.  GLib's own timeouts re-arm themselves with
// g_source_set_ready_time, which wakes the loop once more through its wake-up fd after every tick,
// and each keeps the phase it was started with, so that the twinkle and the playback check,
// started a moment apart, wake the program at two different moments of every second.
//
// These ticks come one interval after the timer starts, as the system's timers do, and then each
// at most a twentieth of the interval late, drifting onto a grid of the monotonic clock (a
// multiple of the interval, of at most a second): within twenty ticks timers of one interval, or
// of intervals that share the grid, tick in one wake-up, whenever they were started.  They re-arm
// in the source's prepare and check, so that a tick costs one return from poll.
#pragma once

#include <glib.h>

namespace forms::gtk {

// The grid's step for an interval, in microseconds: the interval itself up to a second.
gint64 TickGridStepUs(gint64 intervalUs);

// When a timer of this interval that last ticked (or was due) at `lastUs` ticks next: one
// interval on, then later by what is left to the next grid point, at most a twentieth of the
// interval.
gint64 NextTickUs(gint64 lastUs, gint64 intervalUs);

// A new source (one reference, not attached) whose callback (a GSourceFunc) runs every
// `intervalMs` (at least 1), the first time one interval from now.
GSource* NewTickSource(unsigned intervalMs);

}  // namespace forms::gtk
