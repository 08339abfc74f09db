// A shaped hint: replaces the program's hint window with a speech bubble (a rounded rectangle
// with a nose pointing at the mouse pointer).  The bubble appears when the pointer has rested on
// a control with a hint for the hint pause, goes after the hide pause, and goes at once when the
// form cancels it (a key, a button, the pointer leaving).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "forms/Application.h"
#include "forms/Backend.h"
#include "forms/Component.h"
#include "forms/Types.h"
#include "widgets/HintGeometry.h"

namespace widgets {

enum class THintStyle { hsRectangle, hsRoundRect, hsNoseRoundRect };
enum class THintShadowStyle { hssNone, hssSolid };

class TLMDShapeHint : public forms::TComponent,
                      public forms::HintPresenter,
                      private forms::WindowListener {
 public:
  explicit TLMDShapeHint(forms::TComponent* owner);
  ~TLMDShapeHint() override;

  void SetStyle(THintStyle style) { style_ = style; }
  void SetPosition(THintPosition position) { position_ = position; }
  // Kept for the layout, not drawn: the bubble has no shadow (the layout asks for none).
  void SetShadowStyle(THintShadowStyle) {}
  void SetBorderColor(forms::TColor color) { borderColor_ = color; }
  void SetColor(forms::TColor color) { color_ = color; }
  void SetFont(const forms::TFont& font) { font_ = font; }
  // Negative: a fraction of the screen width (-4: a quarter); positive: pixels.
  void SetMaxWidth(int maxWidth) { maxWidth_ = maxWidth; }
  void SetHintPause(unsigned ms) { hintPause_ = ms; }
  void SetHintHidePause(unsigned ms) { hintHidePause_ = ms; }

  // Takes over the program's hints once the layout is complete.
  void Loaded() override;

  // forms::HintPresenter
  void PointerOver(forms::TControl& control, forms::Point screen) override;
  void CancelHint() override;

  bool HintShowing() const;
  // The bubble's window while it exists (it is made at the first showing), for inspection.
  forms::WindowPeer* BubbleWindow() const;

 private:
  enum class State { Idle, Resting, Showing, Expired };

  forms::Backend& Platform() const { return forms::Application->Platform(); }
  void StopTimer(forms::TimerId& id);
  void StopTimers();
  void RestartTimer(forms::TimerId& id, unsigned ms, std::function<void()> onTick);
  void RestEnded();
  void HideEnded();
  void Hide();
  int MaxTextWidth() const;
  std::wstring WrappedLines() const;
  void Layout(const std::wstring& lines);
  void MakeBubbleWindow();

  // WindowListener
  void OnPaint(forms::Canvas& canvas) override;

  THintStyle style_ = THintStyle::hsNoseRoundRect;
  THintPosition position_ = THintPosition::hpAboveRight;
  forms::TColor borderColor_ = forms::clBlack;
  forms::TColor color_ = forms::clInfoBk;
  forms::TFont font_{L"MS Sans Serif", -11, forms::clInfoText};
  int maxWidth_ = -4;
  unsigned hintPause_ = 500;
  unsigned hintHidePause_ = 2500;

  std::unique_ptr<forms::WindowPeer> window_;
  forms::TControl* control_ = nullptr;
  State state_ = State::Idle;
  forms::Point pointer_;
  forms::TimerId restTimer_ = 0, hideTimer_ = 0;
  std::wstring text_, lines_;
  BubbleShape shape_;
};

}  // namespace widgets
