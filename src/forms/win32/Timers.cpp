#include "forms/win32/Timers.h"

#include <utility>

#include "forms/ExceptionShield.h"

namespace forms::win32 {

Timers::~Timers() {
  for (const auto& [id, onTick] : timers_) KillTimer(window_, id);
}

TimerId Timers::Start(unsigned intervalMs, std::function<void()> onTick) {
  const TimerId id = ids_.Next(timers_);
  if (!SetTimer(window_, id, intervalMs, nullptr)) return 0;
  timers_[id] = std::move(onTick);
  return id;
}

void Timers::Stop(TimerId id) {
  if (timers_.erase(id)) KillTimer(window_, id);
}

void Timers::OnTick(UINT_PTR id) {
  const auto found = timers_.find(static_cast<TimerId>(id));
  if (found == timers_.end()) return;  // stopped while its tick was already queued
  // A copy: the handler may stop or restart its own timer, which replaces the stored function.
  const std::function<void()> onTick = found->second;
  Shielded([&] { onTick(); });
}

}  // namespace forms::win32
