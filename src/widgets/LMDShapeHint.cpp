/*
 * Runs the hint as a small state machine driven by pointer reports and two timers. PointerOver
 * starts the rest timer, RestEnded wraps the text, lays the bubble out and shows it, and HideEnded
 * takes it away again. Layout leaves the lines and the shape in members that OnPaint later draws
 * from, so both must treat the style alike. Showing a hint needs forms::Application, since the
 * platform is reached through it.
 */
#include "widgets/LMDShapeHint.h"

#include <optional>
#include <utility>

#include "forms/Control.h"
#include "imaging/IndexedImage.h"
#include "imaging/Outline.h"
#include "imaging/RegionBlob.h"

namespace widgets {

using forms::Point;
using forms::Rect;

namespace {

// The bubble's outline as a region blob, so that only the bubble covers the desktop.
std::vector<uint8_t> BubbleRegion(const BubbleShape& shape, Point size) {
  imaging::IndexedImage mask(size.x, size.y, {imaging::kWhite, imaging::kBlack});
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) {
      if (InsideBubble(shape, x, y)) mask.set(x, y, 1);
    }
  }
  const std::vector<imaging::Rect> rects = imaging::ComputeOutline(mask);
  return imaging::EncodeRegionBlob(rects);
}

}  // namespace

TLMDShapeHint::TLMDShapeHint(forms::TComponent* owner) : TComponent(owner) {}

TLMDShapeHint::~TLMDShapeHint() {
  // Another presenter may have taken over since Loaded, and that one must stay registered.
  if (forms::Application && forms::Application->Hints() == this)
    forms::Application->SetHints(nullptr);
  // The timer callbacks capture this, so none may outlive the object.
  StopTimers();
  window_.reset();
}

void TLMDShapeHint::Loaded() {
  forms::Application->SetHints(this);
}

void TLMDShapeHint::PointerOver(forms::TControl& control, Point screen) {
  if (&control != control_) {
    // Hide turns Showing into Expired, so it has to run before the state becomes Resting for the
    // new control.
    Hide();
    control_ = &control;
    state_ = State::Resting;
    pointer_ = screen;
    RestartTimer(restTimer_, hintPause_, [this] { RestEnded(); });
    return;
  }
  // Resting means not moving: every movement starts the pause again.  Once shown (or shown and
  // gone), the hint stays as it is until the pointer leaves the control.
  if (state_ == State::Resting && screen != pointer_) {
    pointer_ = screen;
    RestartTimer(restTimer_, hintPause_, [this] { RestEnded(); });
  }
}

// Forgetting the control makes the next PointerOver count as an arrival, even over the same
// control, so the pause starts afresh.
void TLMDShapeHint::CancelHint() {
  Hide();
  control_ = nullptr;
  state_ = State::Idle;
}

bool TLMDShapeHint::HintShowing() const {
  return state_ == State::Showing;
}

forms::WindowPeer* TLMDShapeHint::BubbleWindow() const {
  return window_.get();
}

void TLMDShapeHint::StopTimer(forms::TimerId& id) {
  // An id of 0 means no timer is running, which makes stopping twice harmless.
  if (id) Platform().StopTimer(id);
  id = 0;
}

void TLMDShapeHint::StopTimers() {
  if (!forms::Application) return;
  StopTimer(restTimer_);
  StopTimer(hideTimer_);
}

void TLMDShapeHint::RestartTimer(forms::TimerId& id, unsigned ms, std::function<void()> onTick) {
  StopTimer(id);
  id = Platform().StartTimer(ms, std::move(onTick));
}

void TLMDShapeHint::RestEnded() {
  StopTimer(restTimer_);
  // With no hint text the state stays Resting, so the next movement starts another pause.
  if (!control_ || control_->Hint().empty()) return;
  text_ = control_->Hint();
  state_ = State::Showing;
  Layout(WrappedLines());
  window_->Show(false);
  RestartTimer(hideTimer_, hintHidePause_, [this] { HideEnded(); });
}

void TLMDShapeHint::HideEnded() {
  StopTimer(hideTimer_);
  Hide();
  state_ = State::Expired;
}

// Leaves a Resting or Idle state alone and keeps the window for the next showing.
void TLMDShapeHint::Hide() {
  if (!forms::Application) return;
  StopTimers();
  if (window_ && window_->IsVisible()) window_->Hide();
  if (state_ == State::Showing) state_ = State::Expired;
}

int TLMDShapeHint::MaxTextWidth() const {
  const int screenWidth = Platform().SystemMetric(forms::Metric::CxScreen);
  // The padding lies on both sides of the text, so it comes off twice to keep the whole bubble
  // within the maximum.
  return HintMaxWidth(maxWidth_, screenWidth) - 2 * kBubblePadX;
}

// The hint's text broken into lines that fit the bubble, measured in the hint's font.
std::wstring TLMDShapeHint::WrappedLines() const {
  return WrapHintText(text_, MaxTextWidth(),
                      [this](const std::wstring& s) { return Platform().MeasureText(s, font_).x; });
}

// Sizes and places the bubble for these lines at the pointer, and gives it its outline.
void TLMDShapeHint::Layout(const std::wstring& lines) {
  lines_ = lines;
  const Point size = BubbleSize(Platform().MeasureText(lines, font_));
  forms::Backend& platform = Platform();
  const HintPlacement placement = PlaceHint(pointer_, size, platform.ScreenAt(pointer_), position_);
  // The nose follows the position PlaceHint settled on, which need not be the one asked for in
  // position_.
  shape_ = ShapeBubble(size, style_ == THintStyle::hsNoseRoundRect ? placement.position
                                                                   : THintPosition::hpAboveRight);
  // Without a nose the body takes up the whole window.
  if (style_ != THintStyle::hsNoseRoundRect) shape_.body = Rect{0, 0, size.x, size.y};
  if (!window_) MakeBubbleWindow();
  window_->SetBounds(placement.bounds);
  window_->SetRegionData(BubbleRegion(shape_, size));
  window_->Invalidate();
}

void TLMDShapeHint::MakeBubbleWindow() {
  forms::WindowParams params;
  params.kind = forms::WindowKind::Hint;
  params.owner = &forms::Application->Window();
  params.background = color_;
  // The window reports back to this object through OnPaint, so the destructor drops it explicitly.
  window_ = Platform().CreateWindowPeer(params, *this);
}

void TLMDShapeHint::OnPaint(forms::Canvas& canvas) {
  const bool rounded = style_ != THintStyle::hsRectangle;
  const int corner = rounded ? kBubbleCorner : 0;
  canvas.RoundRect(shape_.body, corner, corner, color_, borderColor_);
  if (style_ == THintStyle::hsNoseRoundRect) {
    canvas.Polygon(shape_.nose, color_, borderColor_);
    // Painted after both outlines and without a border, so it covers whatever border lines cross
    // the joint between body and nose.
    canvas.FillRect(shape_.joint, color_);
  }
  canvas.DrawText(lines_, shape_.text, font_);
}

}  // namespace widgets
