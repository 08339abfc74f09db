#include "forms/gtk/TickSource.h"

#include <algorithm>
#include <vector>

namespace forms::gtk {

namespace {

struct TickSource {
  GSource base;
  gint64 intervalUs;
  gint64 dueUs;  // monotonic time of the next tick in the timer's own rhythm
};

// Every tick source alive (GUI thread only), so that a tick can see the others' next ticks.
std::vector<TickSource*>& LiveSources() {
  static std::vector<TickSource*> sources;
  return sources;
}

// When the source's next tick comes, joined to a slightly later tick of another source.
gint64 TickTimeUs(const TickSource* tick) {
  std::vector<gint64> others;
  for (const TickSource* other : LiveSources()) {
    if (other != tick && !g_source_is_destroyed(const_cast<GSource*>(&other->base)))
      others.push_back(other->dueUs);
  }
  return CoalescedTickUs(tick->dueUs, tick->intervalUs, others);
}

gboolean Prepare(GSource* source, gint* timeoutMs) {
  const gint64 now = g_source_get_time(source);
  const gint64 at = TickTimeUs(reinterpret_cast<TickSource*>(source));
  if (now >= at) {
    *timeoutMs = 0;
    return TRUE;
  }
  // Rounded up: a poll that returned a fraction of a millisecond early would only poll again.
  const gint64 waitMs = (at - now + 999) / 1000;
  *timeoutMs = static_cast<gint>(std::min<gint64>(waitMs, G_MAXINT));
  return FALSE;
}

gboolean Check(GSource* source) {
  return g_source_get_time(source) >= TickTimeUs(reinterpret_cast<TickSource*>(source));
}

gboolean Dispatch(GSource* source, GSourceFunc callback, gpointer data) {
  auto* tick = reinterpret_cast<TickSource*>(source);
  // From the tick that was due, so that the moment the loop took to get here (or the wait for
  // another timer's tick) does not move the rhythm; ticks missed while the loop was busy are not
  // made up, as with the system's timers.
  tick->dueUs = NextDueUs(tick->dueUs, tick->intervalUs, g_source_get_time(source));
  return callback ? callback(data) : G_SOURCE_REMOVE;
}

void Finalize(GSource* source) {
  std::vector<TickSource*>& sources = LiveSources();
  sources.erase(std::remove(sources.begin(), sources.end(), reinterpret_cast<TickSource*>(source)),
                sources.end());
}

GSourceFuncs kTickFuncs = {Prepare, Check, Dispatch, Finalize, nullptr, nullptr};

}  // namespace

gint64 CoalescedTickUs(gint64 dueUs, gint64 intervalUs, std::span<const gint64> othersDueUs) {
  const gint64 latest = dueUs + intervalUs / 20;
  gint64 at = dueUs;
  for (gint64 other : othersDueUs) {
    if (other > at && other <= latest) at = other;
  }
  return at;
}

gint64 NextDueUs(gint64 dueUs, gint64 intervalUs, gint64 nowUs) {
  const gint64 next = dueUs + intervalUs;
  return next > nowUs ? next : nowUs + intervalUs;
}

UniqueSource NewTickSource(unsigned intervalMs) {
  UniqueSource source(g_source_new(&kTickFuncs, sizeof(TickSource)));
  auto* tick = reinterpret_cast<TickSource*>(source.get());
  tick->intervalUs = static_cast<gint64>(std::max(intervalMs, 1u)) * 1000;
  tick->dueUs = g_get_monotonic_time() + tick->intervalUs;
  LiveSources().push_back(tick);
  return source;
}

}  // namespace forms::gtk
