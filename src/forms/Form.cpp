/*
 * Keeps a window's layout settings until its first use, creates the platform window from them,
 * then passes what that window reports to the controls. Until the peer exists, size and position
 * come from the form's own fields; afterwards the peer is asked. Painting goes through the
 * controls in creation order and hit tests in reverse, so the control drawn last gets the mouse. A
 * press captures the mouse for its control until a release.
 */
#include "forms/Form.h"

#include <algorithm>

#include "forms/Application.h"
#include "forms/Control.h"
#include "forms/Menus.h"

namespace forms {

TForm::TForm(TComponent* owner) : TComponent(owner) {}

TForm::~TForm() {
  // Components go first, while the window still exists, so they can undo what they did to it.
  DestroyComponents();
  peer_.reset();
  if (Application) Application->UnregisterForm(this);
}

void TForm::SetCaption(const std::wstring& caption) {
  caption_ = caption;
  if (peer_) peer_->SetCaption(caption);
}

// Read once, when the window is created: a later change of border style, colour or icon alters
// only the field, while caption and bounds also reach an existing window.
WindowParams TForm::Params() const {
  WindowParams p;
  p.kind = borderStyle_ == TBorderStyle::bsNone ? WindowKind::Ornament : WindowKind::Dialog;
  p.caption = caption_;
  p.owner = &Application->Window();
  p.doubleClicks = doubleClicks_;
  p.bounds = bounds_;
  p.clientWidth = clientW_;
  p.clientHeight = clientH_;
  p.background = color_;
  p.paintsBackground = paintsBackground_;
  p.iconResource = icon_;
  return p;
}

WindowPeer& TForm::Peer() {
  if (!peer_) {
    peer_ = Application->Platform().CreateWindowPeer(Params(), *this);
    // The real bounds are read back from the window, and the controls are aligned only now that
    // ClientSize can ask the peer.
    bounds_ = peer_->Bounds();
    Realign();
  }
  return *peer_;
}

int TForm::Left() const { return peer_ ? peer_->Bounds().left : bounds_.left; }
int TForm::Top() const { return peer_ ? peer_->Bounds().top : bounds_.top; }
int TForm::Width() const { return peer_ ? peer_->Bounds().Width() : bounds_.Width(); }
int TForm::Height() const { return peer_ ? peer_->Bounds().Height() : bounds_.Height(); }

void TForm::SetLeft(int left) {
  Rect r = peer_ ? peer_->Bounds() : bounds_;
  bounds_ = Rect::FromSize(left, r.top, r.Width(), r.Height());
  if (peer_) peer_->SetBounds(bounds_);
}

void TForm::SetTop(int top) {
  Rect r = peer_ ? peer_->Bounds() : bounds_;
  bounds_ = Rect::FromSize(r.left, top, r.Width(), r.Height());
  if (peer_) peer_->SetBounds(bounds_);
}

void TForm::SetWidth(int width) {
  Rect r = peer_ ? peer_->Bounds() : bounds_;
  bounds_ = Rect::FromSize(r.left, r.top, width, r.Height());
  if (peer_) peer_->SetBounds(bounds_);
  Realign();
}

void TForm::SetHeight(int height) {
  Rect r = peer_ ? peer_->Bounds() : bounds_;
  bounds_ = Rect::FromSize(r.left, r.top, r.Width(), height);
  if (peer_) peer_->SetBounds(bounds_);
  Realign();
}

void TForm::SetBounds(int left, int top, int width, int height) {
  bounds_ = Rect::FromSize(left, top, width, height);
  if (peer_) peer_->SetBounds(bounds_);
  Realign();
}

void TForm::SetClientSize(int width, int height) {
  clientW_ = width;
  clientH_ = height;
  if (peer_) {
    peer_->SetClientSize(width, height);
    bounds_ = peer_->Bounds();
  } else if (borderStyle_ == TBorderStyle::bsNone) {
    // Without a border the client area is the whole window, so the bounds follow at once; a framed
    // window's outer size is known only once it exists.
    bounds_ = Rect::FromSize(bounds_.left, bounds_.top, width, height);
  }
  Realign();
}

Point TForm::ClientSize() const {
  if (peer_) return peer_->ClientSize();
  if (borderStyle_ == TBorderStyle::bsNone) return {bounds_.Width(), bounds_.Height()};
  return {clientW_, clientH_};
}

bool TForm::Visible() const { return peer_ && peer_->IsVisible(); }

void TForm::Show() {
  WindowPeer& peer = Peer();
  // Centring comes before the first showing only, so a form hidden and shown again stays where it
  // was left. On a screen 1920 wide, a window 400 wide gets left = (1920 - 400) / 2 = 760.
  if (position_ == TPosition::poScreenCenter && !shownBefore_) {
    Backend& platform = Application->Platform();
    const Rect r = peer.Bounds();
    const int left = (platform.SystemMetric(Metric::CxScreen) - r.Width()) / 2;
    const int top = (platform.SystemMetric(Metric::CyScreen) - r.Height()) / 2;
    peer.SetBounds(Rect::FromSize(left, top, r.Width(), r.Height()));
    bounds_ = peer.Bounds();
  }
  shownBefore_ = true;
  // Only a change of visibility makes the platform show the application window again.
  if (peer.IsVisible()) return;
  peer.Show(true);
  Application->FormVisibilityChanged();
}

void TForm::Hide() {
  if (!peer_ || !peer_->IsVisible()) return;
  peer_->Hide();
  Application->FormVisibilityChanged();
}

void TForm::Close() {
  // Hiding is the default when there is no handler; for the main form, anything but caNone ends
  // the application instead.
  TCloseAction action = TCloseAction::caHide;
  if (OnClose) {
    // A failing close handler is reported and the window stays.
    if (!Application->Guard([&] { OnClose(this, action); })) return;
  }
  if (action == TCloseAction::caNone) return;
  if (Application->MainForm() == this) {
    Application->Terminate();
  } else {
    Hide();
  }
}

void TForm::Invalidate() {
  if (peer_) peer_->Invalidate();
}

void TForm::AddControl(TControl* control) { controls_.push_back(control); }

// Clears the capture and hover pointers too, or the next mouse report would reach a control that
// is gone.
void TForm::RemoveControl(TControl* control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
  if (captured_ == control) captured_ = nullptr;
  if (hover_ == control) hover_ = nullptr;
}

// Bottom controls stack upwards in creation order and client controls take what is left, which
// needs a second pass because a client control may have been created first. In a client area of
// 300 by 200, bottom controls 20 and 30 high get tops 180 and 150, and a client control gets 300
// by 150. Hidden controls keep their space.
void TForm::Realign() {
  const Point client = ClientSize();
  Rect free = {0, 0, client.x, client.y};
  for (TControl* c : controls_) {
    if (c->Align() == TAlign::alBottom) {
      c->SetBounds(0, free.bottom - c->Height(), free.Width(), c->Height());
      free.bottom -= c->Height();
    }
  }
  for (TControl* c : controls_) {
    if (c->Align() == TAlign::alClient) c->SetBounds(free.left, free.top, free.Width(), free.Height());
  }
}

TControl* TForm::ControlAt(Point client) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* c = *it;
    if (c->Visible() && c->HitTest(client)) return c;
  }
  return nullptr;
}

void TForm::FinishCreation() {
  Peer();
  // The layout is complete: let each component finish (regions, top-most, timers...).
  for (TComponent* c : std::vector<TComponent*>(Components())) c->Loaded();
  // Guard's result is ignored here, so a form whose OnCreate fails is still shown if its layout
  // says so.
  if (OnCreate) Application->Guard([this] { OnCreate(this); });
  if (visibleAtCreate_) Show();
}

// --- what the window reports ---------------------------------------------------------------

namespace {
Point Local(const TControl& c, Point client) { return {client.x - c.Left(), client.y - c.Top()}; }
}  // namespace

void TForm::OnPaint(Canvas& canvas) {
  for (TControl* c : std::vector<TControl*>(controls_)) {
    if (c->Visible()) c->Paint(canvas);
  }
}

void TForm::OnMouseDown(TMouseButton button, TShiftState shift, Point client, Point screen) {
  if (HintPresenter* hints = Application->Hints()) hints->CancelHint();
  TControl* target = ControlAt(client);
  // Set before the handler runs, so that RemoveControl can clear it if the handler destroys the
  // control.
  captured_ = target;
  if (target) {
    Application->Guard([&] { target->MouseDown(button, shift, Local(*target, client), screen); });
  }
}

void TForm::OnMouseMove(TShiftState shift, Point client, Point screen) {
  // While captured, moves go to the pressed control even outside its bounds, where local
  // coordinates can be negative; hover and hints stay as they are.
  if (captured_) {
    TControl* target = captured_;
    Application->Guard([&] { target->MouseMove(shift, Local(*target, client), screen); });
    return;
  }
  TControl* target = ControlAt(client);
  SetHover(target, screen);
  if (target) {
    Application->Guard([&] { target->MouseMove(shift, Local(*target, client), screen); });
  }
}

void TForm::OnMouseUp(TMouseButton button, TShiftState shift, Point client, Point screen) {
  TControl* target = captured_ ? captured_ : ControlAt(client);
  captured_ = nullptr;
  if (target) {
    Application->Guard([&] { target->MouseUp(button, shift, Local(*target, client), screen); });
  }
}

void TForm::OnDoubleClick(TMouseButton button, Point client, Point) {
  if (button != TMouseButton::mbLeft) return;
  if (HintPresenter* hints = Application->Hints()) hints->CancelHint();
  if (TControl* target = ControlAt(client)) Application->Guard([&] { target->DblClick(); });
}

void TForm::OnMouseLeave() {
  if (HintPresenter* hints = Application->Hints()) hints->CancelHint();
  if (hover_) {
    TControl* old = hover_;
    hover_ = nullptr;
    old->MouseLeave();
  }
}

// Runs on each move without capture: enter and leave fire only when the control changes, but the
// hint presenter hears the pointer's position every time.
void TForm::SetHover(TControl* control, Point screen) {
  if (control != hover_) {
    if (hover_) hover_->MouseLeave();
    hover_ = control;
    if (hover_) hover_->MouseEnter();
    if (peer_) peer_->TrackMouseLeave();
  }
  HintPresenter* hints = Application->Hints();
  if (!hints) return;
  if (showHint_ && control && !control->Hint().empty()) {
    hints->PointerOver(*control, screen);
  } else {
    hints->CancelHint();
  }
}

// Keys go to the shortcuts of the form's popup menus, so that a shortcut shown beside a menu
// item also works while the form is active.
void TForm::OnKeyDown(int virtualKey, TShiftState shift) {
  if (HintPresenter* hints = Application->Hints()) hints->CancelHint();
  Application->Guard([&] {
    for (TComponent* c : Components()) {
      // IsShortCut also runs the matching item, so the loop ends at once and does not go on
      // through a list the item may have changed.
      if (auto* menu = dynamic_cast<TPopupMenu*>(c); menu && menu->IsShortCut(virtualKey, shift))
        return;
    }
  });
}

void TForm::OnCloseRequest() { Close(); }

}  // namespace forms
