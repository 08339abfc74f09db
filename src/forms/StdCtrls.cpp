#include "forms/StdCtrls.h"

#include "forms/Form.h"

namespace forms {

namespace {

bool Inside(const TControl& control, Point local) {
  return local.x >= 0 && local.y >= 0 && local.x < control.Width() && local.y < control.Height();
}

}  // namespace

// --- TLabel ---------------------------------------------------------------------------------

TLabel::TLabel(TComponent* owner) : TControl(owner) {}

void TLabel::SetCaption(const std::wstring& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  // The new text is measured at the next paint, where a canvas knows the font's real metrics.
  Invalidate();
}

// An auto-sized label takes the size of its text in the font the screen really has, which is
// why it measures while painting: the designed size only fits the designer's font.
void TLabel::Paint(Canvas& canvas) {
  if (autoSize_) {
    const Point extent = canvas.TextExtent(caption_, Font());
    if (extent.x != Width() || extent.y != Height()) SetBounds(Left(), Top(), extent.x, extent.y);
  }
  if (!transparent_) canvas.FillRect(BoundsRect(), color_);
  TFont font = Font();
  font.Color = TextColor();
  canvas.DrawText(caption_, BoundsRect(), font);
}

// --- TBevel ---------------------------------------------------------------------------------

TBevel::TBevel(TComponent* owner) : TControl(owner) {}

void TBevel::Paint(Canvas& canvas) {
  canvas.DrawBevel(BoundsRect(), style_ == TBevelStyle::bsLowered);
}

// --- TImage ---------------------------------------------------------------------------------

TImage::TImage(TComponent* owner) : TControl(owner) {}

void TImage::SetPicture(const TBitmap& bitmap) {
  picture_ = bitmap;
  Invalidate();
}

// Opaque either way: a stretched picture fills the control exactly (its aspect ratio is not
// kept); otherwise it keeps its natural size at the control's top-left corner.
void TImage::Paint(Canvas& canvas) {
  if (picture_.Empty()) return;
  const Rect dest =
      stretch_ ? BoundsRect() : Rect::FromSize(Left(), Top(), picture_.Width(), picture_.Height());
  canvas.DrawDib(picture_.Dib(), dest);
}

// --- TBitBtn --------------------------------------------------------------------------------

TBitBtn::TBitBtn(TComponent* owner) : TControl(owner) {}

// The face looks pushed in while the left button is held on it, and springs back while the
// pointer is dragged off it (a release there is no click).
void TBitBtn::Paint(Canvas& canvas) {
  canvas.DrawButton(BoundsRect(), caption_, Font(), pressed_ && pointerInside_);
}

void TBitBtn::MouseDown(TMouseButton button, TShiftState shift, Point local, Point screen) {
  if (button == TMouseButton::mbLeft && Enabled()) {
    pressed_ = true;
    pointerInside_ = true;
    Invalidate();
  }
  TControl::MouseDown(button, shift, local, screen);
}

void TBitBtn::MouseMove(TShiftState shift, Point local, Point screen) {
  if (pressed_ && Inside(*this, local) != pointerInside_) {
    pointerInside_ = !pointerInside_;
    Invalidate();
  }
  TControl::MouseMove(shift, local, screen);
}

void TBitBtn::MouseUp(TMouseButton button, TShiftState shift, Point local, Point screen) {
  if (button != TMouseButton::mbLeft) {
    TControl::MouseUp(button, shift, local, screen);
    return;
  }
  const bool wasPressed = pressed_;
  pressed_ = false;
  Invalidate();
  // Only a press that began on the button makes a click of its release.
  if (wasPressed) TControl::MouseUp(button, shift, local, screen);
}

// The pointer left the window with the button held: the release will happen elsewhere and never
// reach the button, so the press is over and the face must not stay pushed in.
void TBitBtn::MouseLeave() {
  if (!pressed_) return;
  pressed_ = false;
  Invalidate();
}

// --- TStatusBar -----------------------------------------------------------------------------

TStatusBar::TStatusBar(TComponent* owner) : TControl(owner) {}

// A bar without panels is a plain strip of the button face; the size grip, when wanted, is the
// classic triangle of dots in the bottom-right corner.
void TStatusBar::Paint(Canvas& canvas) {
  canvas.FillRect(BoundsRect(), clBtnFace);
  if (!sizeGrip_) return;
  constexpr TColor kGripDot = RGB(128, 128, 128);
  const Rect r = BoundsRect();
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column <= row; ++column) {
      const int x = r.right - 4 - 4 * column;
      const int y = r.bottom - 4 - 4 * (2 - row);
      canvas.FillRect(Rect::FromSize(x, y, 2, 2), kGripDot);
    }
  }
}

}  // namespace forms
