/*
 * Ties a control to the nearest form up its owner chain and turns the mouse input that the form
 * routes to it into events. Changes to its look ask the form for a repaint, and a change of
 * alignment has the form lay out its controls again.
 */
#include "forms/Control.h"

#include "forms/Form.h"
#include "forms/Menus.h"

namespace forms {

namespace {
TForm* FormOf(TComponent* owner) {
  for (TComponent* c = owner; c; c = c->Owner()) {
    if (auto* form = dynamic_cast<TForm*>(c)) return form;
  }
  return nullptr;
}
}  // namespace

TControl::TControl(TComponent* owner) : TComponent(owner), form_(FormOf(owner)) {
  if (form_) form_->AddControl(this);
}

TControl::~TControl() {
  if (form_) form_->RemoveControl(this);
}

// Does not realign the form: Realign itself places controls through this method, so a call back
// would recurse.
void TControl::SetBounds(int left, int top, int width, int height) {
  Invalidate();
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Invalidate();
}

void TControl::SetAlign(TAlign align) {
  align_ = align;
  if (form_) form_->Realign();
}

void TControl::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  Invalidate();
}

void TControl::Invalidate() {
  if (form_ && form_->HasPeer()) form_->Invalidate();
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, Point local, Point) {
  if (OnMouseDown) OnMouseDown(this, button, shift, local.x, local.y);
}

void TControl::MouseMove(TShiftState shift, Point local, Point) {
  if (OnMouseMove) OnMouseMove(this, shift, local.x, local.y);
}

// A left release over the control is a click; a right release opens the control's popup menu
// with its corner at the pointer.
void TControl::MouseUp(TMouseButton button, TShiftState shift, Point local, Point screen) {
  if (OnMouseUp) OnMouseUp(this, button, shift, local.x, local.y);
  // The form sends the release to the control that was pressed, even when the pointer has left it.
  // With a width of 80, x = 79 still counts as a click and x = 80 does not.
  const bool inside = local.x >= 0 && local.y >= 0 && local.x < width_ && local.y < height_;
  if (button == TMouseButton::mbLeft && inside) Click();
  if (button == TMouseButton::mbRight && popupMenu_) popupMenu_->Popup(screen.x, screen.y);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

}  // namespace forms
