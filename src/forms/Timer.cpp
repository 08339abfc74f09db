#include "forms/Timer.h"

#include "forms/Application.h"
#include "forms/Exceptions.h"

namespace forms {

TTimer::TTimer(TComponent* owner) : TComponent(owner) {}

TTimer::~TTimer() {
  if (id_) Application->Platform().StopTimer(id_);
}

void TTimer::SetInterval(unsigned ms) {
  if (ms == interval_) return;
  interval_ = ms;
  Restart();
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Restart();
}

// A timer without a handler or interval has nothing to do and takes no system timer, so the
// layout can set its properties in any order before OnTimer arrives.
void TTimer::Restart() {
  Backend& platform = Application->Platform();
  if (id_) {
    platform.StopTimer(id_);
    id_ = 0;
  }
  if (!enabled_ || interval_ == 0 || !OnTimer) return;
  id_ = platform.StartTimer(interval_, [this] { Tick(); });
  if (!id_) throw EOutOfResources("Not enough timers available");
}

// Called by the layout once OnTimer is bound; a failure is reported like a handler's.
void TTimer::Loaded() {
  Application->Guard([this] { Restart(); });
}

void TTimer::Tick() {
  // A failing handler is reported and the timer goes on ticking.
  Application->Guard([this] {
    if (OnTimer) OnTimer(this);
  });
}

}  // namespace forms
