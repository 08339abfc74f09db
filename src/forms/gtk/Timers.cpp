#include "forms/gtk/Timers.h"

#include <glib.h>

#include <utility>

#include "forms/ExceptionShield.h"
#include "forms/gtk/TickSource.h"

namespace forms::gtk {

Timers::Timers(std::function<void()> afterEachTick) : afterEachTick_(std::move(afterEachTick)) {}

TimerId Timers::Start(unsigned intervalMs, std::function<void()> onTick) {
  const TimerId id = ids_.Next(timers_);
  auto timer = std::make_unique<Timer>(Timer{nullptr, std::move(onTick), this});
  // A timer of 0 ms still yields to the rest of the loop, as the system's timers do.
  timer->source = NewTickSource(intervalMs > 0 ? intervalMs : 1);
  GSource* source = timer->source.get();
  // A handler that opens a modal box keeps hearing its own timer while the box is up.
  g_source_set_can_recurse(source, TRUE);
  g_source_set_callback(source, &Timers::OnTimeout, timer.get(), nullptr);
  if (g_source_attach(source, nullptr) == 0) return 0;
  timers_[id] = std::move(timer);
  return id;
}

void Timers::Stop(TimerId id) {
  timers_.erase(id);
}

int Timers::OnTimeout(void* data) {
  auto* timer = static_cast<Timer*>(data);
  Timers& timers = *timer->timers;
  // A copy: the handler may stop its own timer, which frees this record (GLib keeps the source
  // itself alive until the dispatch returns, and then drops it as destroyed).
  const std::function<void()> onTick = timer->onTick;
  Shielded([&] { onTick(); });
  if (timers.afterEachTick_) timers.afterEachTick_();
  return G_SOURCE_CONTINUE;
}

}  // namespace forms::gtk
