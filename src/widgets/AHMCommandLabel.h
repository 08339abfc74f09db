// A hyperlink label: shows its caption, opens it with the shell at a left-button press, and
// shows by its colour whether the pointer is over it and whether it has been followed.
#pragma once

#include <string>

#include "forms/StdCtrls.h"

namespace widgets {

enum class TCommandKind { runNothing, runURL, runMAIL, runFTP, runFILE, runEVENT };

// The address a press opens for a caption (the prefix added unless already there).
std::wstring CommandTarget(TCommandKind command, const std::wstring& caption);

class TAHMCommandLabel : public forms::TLabel {
 public:
  explicit TAHMCommandLabel(forms::TComponent* owner);

  void SetCommand(TCommandKind command) { command_ = command; }
  void SetMoveOverColor(forms::TColor color) { moveOverColor_ = color; }
  void SetFollowedColor(forms::TColor color) { followedColor_ = color; }
  forms::TNotifyEvent RunEvent;

  bool Followed() const { return followed_; }
  forms::TColor CurrentColor() const;

  void MouseDown(forms::TMouseButton, forms::TShiftState, forms::Point local,
                 forms::Point screen) override;
  void MouseUp(forms::TMouseButton, forms::TShiftState, forms::Point local,
               forms::Point screen) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void Paint(forms::Canvas&) override;

 private:
  TCommandKind command_ = TCommandKind::runURL;
  forms::TColor moveOverColor_ = forms::RGB(255, 0, 0);
  forms::TColor followedColor_ = forms::RGB(128, 0, 128);
  bool followed_ = false;
  bool pressed_ = false;
  bool hovering_ = false;
};

}  // namespace widgets
