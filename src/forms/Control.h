// A control drawn by its form (a graphic control in the form's client area): labels, images,
// bevels, buttons, status bars and the image-form picture are all of this kind.
#pragma once

#include <string>

#include "forms/Backend.h"
#include "forms/Component.h"
#include "forms/Types.h"

namespace forms {

class TForm;
class TPopupMenu;

enum class TAlign { alNone, alClient, alBottom };

using TMouseEvent =
    std::function<void(TObject* sender, TMouseButton, TShiftState, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState, int x, int y)>;

class TControl : public TComponent {
 public:
  // The owner is the form the control sits on.
  explicit TControl(TComponent* owner);
  ~TControl() override;

  TForm* Form() const { return form_; }

  Rect BoundsRect() const { return Rect::FromSize(left_, top_, width_, height_); }
  void SetBounds(int left, int top, int width, int height);
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  const std::wstring& Hint() const { return hint_; }
  void SetHint(const std::wstring& hint) { hint_ = hint; }
  TPopupMenu* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(TPopupMenu* menu) { popupMenu_ = menu; }
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font) { font_ = font; Invalidate(); }

  // Redraws the control's area of the form.
  void Invalidate();

  // Hit test in form client coordinates; shaped controls narrow it.
  virtual bool HitTest(Point formClient) const { return BoundsRect().Contains(formClient); }

  // Drawing, at the control's position on the form's canvas.
  virtual void Paint(Canvas&) {}

  // Mouse input, in the control's own coordinates; the form routes it here.  The defaults run
  // the events; overrides call the base to keep them.
  virtual void MouseDown(TMouseButton, TShiftState, Point local, Point screen);
  virtual void MouseMove(TShiftState, Point local, Point screen);
  virtual void MouseUp(TMouseButton, TShiftState, Point local, Point screen);
  virtual void DblClick();
  virtual void Click();
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;

 private:
  TForm* form_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TAlign align_ = TAlign::alNone;
  bool visible_ = true;
  bool enabled_ = true;
  std::wstring hint_;
  TPopupMenu* popupMenu_ = nullptr;
  TFont font_;
};

}  // namespace forms
