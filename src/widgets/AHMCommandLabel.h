// A hyperlink label: shows its caption, opens it with the shell at a left-button press, and
// shows by its colour whether the pointer is over it and whether it has been followed.
#pragma once

#include <string>

#include "forms/StdCtrls.h"

namespace widgets {

// What a press on the label does: open its caption as a web, mail or FTP address or as a file,
// call RunEvent instead, or nothing.
enum class TCommandKind { runNothing, runURL, runMAIL, runFTP, runFILE, runEVENT };

// The address a press opens for a caption: the kind's prefix ("http://", "mailto:", "ftp://")
// in front unless the caption already begins with it, compared case-sensitively.  A web caption
// that already begins with "https://" is opened as it stands.  Empty for the kinds that do not
// go to the shell.
std::wstring CommandTarget(TCommandKind command, const std::wstring& caption);

class TAHMCommandLabel : public forms::TLabel {
 public:
  explicit TAHMCommandLabel(forms::TComponent* owner);

  void SetCommand(TCommandKind command) { command_ = command; }
  TCommandKind Command() const { return command_; }
  void SetMoveOverColor(forms::TColor color) { moveOverColor_ = color; }
  void SetFollowedColor(forms::TColor color) { followedColor_ = color; }
  // Called by a press in the runEVENT mode, in place of the shell.
  forms::TNotifyEvent RunEvent;

  // Once followed, a link stays followed for as long as it exists.
  bool Followed() const { return followed_; }
  // The colour the text has now: the font's colour as the normal one, MoveOverColor while the
  // pointer is over the link in the active window, FollowedColor once followed.
  forms::TColor CurrentColor() const;

  void MouseDown(forms::TMouseButton, forms::TShiftState, forms::Point local,
                 forms::Point screen) override;
  void MouseMove(forms::TShiftState, forms::Point local, forms::Point screen) override;
  void MouseUp(forms::TMouseButton, forms::TShiftState, forms::Point local,
               forms::Point screen) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void Paint(forms::Canvas&) override;

 protected:
  forms::TColor TextColor() const override { return CurrentColor(); }

 private:
  void Follow();
  void SetPointerOver(bool over);
  // Repaints when what the text would show differs from what it shows.
  void RefreshColor();
  bool InActiveWindow() const;

  TCommandKind command_ = TCommandKind::runURL;
  forms::TColor moveOverColor_ = forms::RGB(255, 0, 0);
  forms::TColor followedColor_ = forms::RGB(128, 0, 128);
  bool followed_ = false;
  bool pointerOver_ = false;
  bool held_ = false;          // the left button went down on the link and is still down
  bool releasedOver_ = false;  // released over the link, and the pointer has not left since
  forms::TColor shownColor_ = 0;
};

}  // namespace widgets
