// The standard controls of a dialog-like form, all drawn by their form: label, bevel, image,
// push button and status bar.
#pragma once

#include <string>

#include "forms/Control.h"
#include "forms/Graphics.h"

namespace forms {

class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* owner);
  const std::wstring& Caption() const { return caption_; }
  void SetCaption(const std::wstring& caption);  // sizes the label to its text when AutoSize
  void SetAutoSize(bool on) { autoSize_ = on; }
  void SetTransparent(bool on) { transparent_ = on; }
  // The background behind the text (unless transparent).
  void SetColor(TColor color) { color_ = color; }
  void Paint(Canvas&) override;

 protected:
  // The colour the text is drawn in (a hyperlink label changes it).
  virtual TColor TextColor() const { return Font().Color; }

 private:
  std::wstring caption_;
  bool autoSize_ = true;
  bool transparent_ = false;
  TColor color_ = clBtnFace;
};

enum class TBevelShape { bsBox };
enum class TBevelStyle { bsLowered, bsRaised };

class TBevel : public TControl {
 public:
  explicit TBevel(TComponent* owner);
  void SetStyle(TBevelStyle style) { style_ = style; }
  void Paint(Canvas&) override;

 private:
  TBevelStyle style_ = TBevelStyle::bsLowered;
};

class TImage : public TControl {
 public:
  explicit TImage(TComponent* owner);
  void SetPicture(const TBitmap& bitmap);
  const TBitmap& Picture() const { return picture_; }
  void SetStretch(bool on) { stretch_ = on; }
  void Paint(Canvas&) override;

 private:
  TBitmap picture_;
  bool stretch_ = false;
};

class TBitBtn : public TControl {
 public:
  explicit TBitBtn(TComponent* owner);
  const std::wstring& Caption() const { return caption_; }
  void SetCaption(const std::wstring& caption) {
    caption_ = caption;
    Invalidate();
  }
  // Whether the face is drawn pushed in: the left button held on it with the pointer inside.
  bool Pressed() const { return pressed_ && pointerInside_; }
  void Paint(Canvas&) override;
  void MouseDown(TMouseButton, TShiftState, Point local, Point screen) override;
  void MouseMove(TShiftState, Point local, Point screen) override;
  void MouseUp(TMouseButton, TShiftState, Point local, Point screen) override;
  void MouseLeave() override;

 private:
  std::wstring caption_;
  bool pressed_ = false;  // a left press began on the button and has not been released
  bool pointerInside_ = false;
};

class TStatusBar : public TControl {
 public:
  explicit TStatusBar(TComponent* owner);
  void SetSizeGrip(bool on) { sizeGrip_ = on; }
  void Paint(Canvas&) override;

 private:
  bool sizeGrip_ = false;
};

}  // namespace forms
