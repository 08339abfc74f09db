// A periodic GLib source for the program's timers.  GLib's own timeouts re-arm themselves with
// g_source_set_ready_time, which wakes the loop once more through its wake-up fd after every tick,
// and each keeps the phase it was started with, so that two timers of one interval started a
// moment apart wake the program twice per period.  These ticks fall on a grid of the monotonic
// clock instead, a multiple of the interval (of at most a second), as GLib's whole-second timeouts
// do: timers of one interval tick together, whenever they were started, and the first tick comes
// up to one step later than the interval.  They re-arm in the source's prepare and check, so that
// a tick costs one return from poll.
#pragma once

#include <glib.h>

namespace forms::gtk {

// The grid's step for an interval, in microseconds: the interval itself up to a second.
gint64 TickGridStepUs(gint64 intervalUs);

// When a timer of this interval, started at `fromUs` or last due then, ticks next: the first grid
// point at least one interval later.
gint64 NextTickUs(gint64 fromUs, gint64 intervalUs);

// A new source (one reference, not attached) whose callback (a GSourceFunc) runs every
// `intervalMs` (at least 1).
GSource* NewTickSource(unsigned intervalMs);

}  // namespace forms::gtk
