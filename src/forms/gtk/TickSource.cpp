#include "forms/gtk/TickSource.h"

#include <algorithm>

namespace forms::gtk {

namespace {

struct TickSource {
  GSource base;
  gint64 intervalUs;
  gint64 dueUs;  // monotonic time of the next tick
};

gboolean Prepare(GSource* source, gint* timeoutMs) {
  auto* tick = reinterpret_cast<TickSource*>(source);
  const gint64 now = g_source_get_time(source);
  if (now >= tick->dueUs) {
    *timeoutMs = 0;
    return TRUE;
  }
  // Rounded up: a poll that returned a fraction of a millisecond early would only poll again.
  const gint64 waitMs = (tick->dueUs - now + 999) / 1000;
  *timeoutMs = static_cast<gint>(std::min<gint64>(waitMs, G_MAXINT));
  return FALSE;
}

gboolean Check(GSource* source) {
  auto* tick = reinterpret_cast<TickSource*>(source);
  return g_source_get_time(source) >= tick->dueUs;
}

gboolean Dispatch(GSource* source, GSourceFunc callback, gpointer data) {
  auto* tick = reinterpret_cast<TickSource*>(source);
  // From the tick that was due, so that the moment the loop took to get here does not push
  // the next one a whole step on; ticks missed while the loop was busy are not made up, as
  // with the system's timers.
  const gint64 now = g_source_get_time(source);
  tick->dueUs = NextTickUs(tick->dueUs, tick->intervalUs);
  if (tick->dueUs <= now) tick->dueUs = NextTickUs(now, tick->intervalUs);
  return callback ? callback(data) : G_SOURCE_REMOVE;
}

GSourceFuncs kTickFuncs = {Prepare, Check, Dispatch, nullptr, nullptr, nullptr};

}  // namespace

gint64 TickGridStepUs(gint64 intervalUs) {
  return std::clamp<gint64>(intervalUs, 1, G_USEC_PER_SEC);
}

gint64 NextTickUs(gint64 lastUs, gint64 intervalUs) {
  const gint64 step = TickGridStepUs(intervalUs);
  const gint64 onTime = lastUs + intervalUs;
  const gint64 rest = onTime % step;
  const gint64 toGrid = rest == 0 ? 0 : step - rest;
  return onTime + std::min(toGrid, intervalUs / 20);
}

GSource* NewTickSource(unsigned intervalMs) {
  GSource* source = g_source_new(&kTickFuncs, sizeof(TickSource));
  auto* tick = reinterpret_cast<TickSource*>(source);
  tick->intervalUs = static_cast<gint64>(std::max(intervalMs, 1u)) * 1000;
  tick->dueUs = g_get_monotonic_time() + tick->intervalUs;
  return source;
}

}  // namespace forms::gtk
