#include "forms/gtk/DirectPaint.h"

#include <algorithm>
#include <vector>

namespace forms::gtk {

namespace {

// Those with a repaint pending, in the order they asked.
std::vector<DirectPaint*>& Waiting() {
  static std::vector<DirectPaint*> pending;
  return pending;
}

}  // namespace

void DirectPaint::Request() {
  if (idle_) return;
  idle_.Set(g_idle_add_full(GDK_PRIORITY_REDRAW, &DirectPaint::OnIdle, this, nullptr));
  Waiting().push_back(this);
}

void DirectPaint::Cancel() {
  if (!idle_) return;
  idle_.Remove();
  std::vector<DirectPaint*>& pending = Waiting();
  pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
}

void DirectPaint::RunNow() {
  if (!idle_) return;
  Cancel();
  paint_();
}

void DirectPaint::RunPending() {
  // One at a time from the front: a paint handler may ask for another repaint or destroy another
  // window.  Only those asked for so far: one that asks again while painting waits for its idle
  // turn.
  std::vector<DirectPaint*>& pending = Waiting();
  for (size_t n = pending.size(); n > 0 && !pending.empty(); --n) pending.front()->RunNow();
}

gboolean DirectPaint::OnIdle(gpointer data) {
  auto* self = static_cast<DirectPaint*>(data);
  self->idle_.Forget();  // GLib removes the source as this returns
  std::vector<DirectPaint*>& pending = Waiting();
  pending.erase(std::remove(pending.begin(), pending.end(), self), pending.end());
  self->paint_();
  return G_SOURCE_REMOVE;
}

}  // namespace forms::gtk
