// A periodic GLib source for the program's timers.  GLib's own timeouts re-arm themselves with
// g_source_set_ready_time, which wakes the loop once more through its wake-up fd after every tick.
// These re-arm in the source's prepare and check, so that a tick costs one return from poll.
//
// Each timer keeps the rhythm it was started in, as the system's timers do: its ticks are due one
// interval apart from the moment it was switched on.  A tick may wait up to a twentieth of its
// interval for a tick of another timer that is due a little later, so that the twinkle and the
// playback check, switched on a moment apart, wake the program once instead of twice; the wait
// never moves the timer's later ticks.
#pragma once

#include <glib.h>

#include <span>

#include "forms/gtk/GtkHandles.h"

namespace forms::gtk {

// When a tick due at `dueUs` comes: at the latest of the other timers' ticks (`othersDueUs`)
// that fall at or after it and at most a twentieth of `intervalUs` later; else when it is due.
gint64 CoalescedTickUs(gint64 dueUs, gint64 intervalUs, std::span<const gint64> othersDueUs);

// When a timer whose tick was due at `dueUs` and came at `nowUs` is due next: one interval after
// the tick that was due, however late it came; one interval from now when that is past already
// (ticks the loop was too busy for are not made up).
gint64 NextDueUs(gint64 dueUs, gint64 intervalUs, gint64 nowUs);

// A new source, not attached, whose callback (a GSourceFunc) runs every `intervalMs` (at least
// 1), the first time one interval from now.
UniqueSource NewTickSource(unsigned intervalMs);

}  // namespace forms::gtk
