// A message-loop timer, as a component: ticks on the GUI thread, also while a modal dialog, an
// error box or a drag runs its own loop.
#pragma once

#include "forms/Backend.h"
#include "forms/Component.h"

namespace forms {

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned ms);
  bool Enabled() const { return enabled_; }
  // Switching on an enabled timer changes nothing (its rhythm goes on); switching on a disabled
  // one starts a fresh interval.  Raises EOutOfResources ("Not enough timers available") when
  // the system refuses a timer; the timer then stays enabled but silent.
  void SetEnabled(bool enabled);

  // Arms the timer once the layout has bound OnTimer.
  void Loaded() override;

  TNotifyEvent OnTimer;

 private:
  void Restart();
  void Tick();
  unsigned interval_ = 1000;
  bool enabled_ = true;
  TimerId id_ = 0;
};

}  // namespace forms
