#include "widgets/AHMCommandLabel.h"

#include "forms/Application.h"
#include "forms/Form.h"

using namespace forms;

namespace widgets {

namespace {

bool BeginsWith(const std::wstring& text, const std::wstring& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

std::wstring WithPrefix(const std::wstring& prefix, const std::wstring& caption) {
  return BeginsWith(caption, prefix) ? caption : prefix + caption;
}

bool Inside(const TControl& control, Point local) {
  return local.x >= 0 && local.y >= 0 && local.x < control.Width() && local.y < control.Height();
}

}  // namespace

std::wstring CommandTarget(TCommandKind command, const std::wstring& caption) {
  switch (command) {
    case TCommandKind::runURL:
      // "http://https://..." would be an address no browser can open.
      if (BeginsWith(caption, L"https://")) return caption;
      return WithPrefix(L"http://", caption);
    case TCommandKind::runMAIL:
      return WithPrefix(L"mailto:", caption);
    case TCommandKind::runFTP:
      return WithPrefix(L"ftp://", caption);
    case TCommandKind::runFILE:
      return caption;
    case TCommandKind::runNothing:
    case TCommandKind::runEVENT:
      break;
  }
  return {};
}

TAHMCommandLabel::TAHMCommandLabel(TComponent* owner) : TLabel(owner) {
  TFont font = Font();
  font.Color = clBlue;
  font.Underline = true;
  SetFont(font);
  shownColor_ = CurrentColor();
}

TColor TAHMCommandLabel::CurrentColor() const {
  const TColor normal = Font().Color;
  if (pointerOver_) {
    if (held_) return normal;
    // Right after the release the link shows that it has been followed; the pointer has to
    // leave and come back for the hover colour.
    if (releasedOver_) return followedColor_;
    if (InActiveWindow()) return moveOverColor_;
  }
  return followed_ ? followedColor_ : normal;
}

bool TAHMCommandLabel::InActiveWindow() const {
  return Form() && Form()->HasPeer() && Form()->Peer().IsActive();
}

// The link is followed at the press, whatever the release does afterwards.
void TAHMCommandLabel::MouseDown(TMouseButton button, TShiftState shift, Point local,
                                 Point screen) {
  if (button == TMouseButton::mbLeft && Enabled() && Visible()) {
    followed_ = true;
    held_ = true;
    pointerOver_ = true;
    releasedOver_ = false;
    RefreshColor();
    // Show the pressed colour before the shell, which may take a moment to start a browser.
    if (Form() && Form()->HasPeer()) Form()->Peer().Update();
    Follow();
  }
  TLabel::MouseDown(button, shift, local, screen);
}

void TAHMCommandLabel::Follow() {
  if (command_ == TCommandKind::runEVENT) {
    if (RunEvent) RunEvent(this);
    return;
  }
  const std::wstring target = CommandTarget(command_, Caption());
  // The shell's answer is not examined: an address that cannot be opened shows no message.
  if (!target.empty()) Application->Platform().ShellOpen(target);
}

// While the button is held the form sends every move here, also those off the link.
void TAHMCommandLabel::MouseMove(TShiftState shift, Point local, Point screen) {
  SetPointerOver(Inside(*this, local));
  RefreshColor();  // the window may have become active or inactive since the last move
  TLabel::MouseMove(shift, local, screen);
}

void TAHMCommandLabel::MouseUp(TMouseButton button, TShiftState shift, Point local, Point screen) {
  if (button == TMouseButton::mbLeft && held_) {
    held_ = false;
    pointerOver_ = Inside(*this, local);
    releasedOver_ = pointerOver_;
    RefreshColor();
  }
  TLabel::MouseUp(button, shift, local, screen);
}

void TAHMCommandLabel::MouseEnter() {
  SetPointerOver(true);
}

// The pointer left the link, or the window altogether: a release out there never reaches the
// link, so the press counts as over.
void TAHMCommandLabel::MouseLeave() {
  held_ = false;
  SetPointerOver(false);
}

void TAHMCommandLabel::SetPointerOver(bool over) {
  if (over == pointerOver_) return;
  pointerOver_ = over;
  if (!over) releasedOver_ = false;
  RefreshColor();
}

void TAHMCommandLabel::RefreshColor() {
  if (CurrentColor() != shownColor_) Invalidate();
}

void TAHMCommandLabel::Paint(Canvas& canvas) {
  shownColor_ = CurrentColor();
  TLabel::Paint(canvas);
}

}  // namespace widgets
