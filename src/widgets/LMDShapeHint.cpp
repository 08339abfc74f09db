#include "widgets/LMDShapeHint.h"

#include <optional>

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

class TLMDShapeHint::Impl : public forms::WindowListener {
 public:
  explicit Impl(TLMDShapeHint& owner) : owner_(owner) {}
  ~Impl() override {
    StopTimers();
    window_.reset();
  }

  void PointerOver(forms::TControl& control, Point screen) {
    if (&control != control_) {
      Hide();
      control_ = &control;
      state_ = State::Resting;
      pointer_ = screen;
      RestartTimer(restTimer_, owner_.hintPause_, [this] { RestEnded(); });
      return;
    }
    // Resting means not moving: every movement starts the pause again.  Once shown (or shown and
    // gone), the hint stays as it is until the pointer leaves the control.
    if (state_ == State::Resting && screen != pointer_) {
      pointer_ = screen;
      RestartTimer(restTimer_, owner_.hintPause_, [this] { RestEnded(); });
    }
  }

  void Cancel() {
    Hide();
    control_ = nullptr;
    state_ = State::Idle;
  }

  bool Showing() const { return state_ == State::Showing; }
  forms::WindowPeer* Window() const { return window_.get(); }

 private:
  enum class State { Idle, Resting, Showing, Expired };

  forms::Backend& Platform() const { return forms::Application->Platform(); }

  void StopTimer(forms::TimerId& id) {
    if (id) Platform().StopTimer(id);
    id = 0;
  }
  void StopTimers() {
    if (!forms::Application) return;
    StopTimer(restTimer_);
    StopTimer(hideTimer_);
  }
  void RestartTimer(forms::TimerId& id, unsigned ms, std::function<void()> onTick) {
    StopTimer(id);
    id = Platform().StartTimer(ms, std::move(onTick));
  }

  void RestEnded() {
    StopTimer(restTimer_);
    if (!control_ || control_->Hint().empty()) return;
    text_ = control_->Hint();
    state_ = State::Showing;
    Layout(WrappedLines());
    window_->Show(false);
    RestartTimer(hideTimer_, owner_.hintHidePause_, [this] { HideEnded(); });
  }

  void HideEnded() {
    StopTimer(hideTimer_);
    Hide();
    state_ = State::Expired;
  }

  void Hide() {
    if (!forms::Application) return;
    StopTimers();
    if (window_ && window_->IsVisible()) window_->Hide();
    if (state_ == State::Showing) state_ = State::Expired;
  }

  int MaxTextWidth() const {
    const int screenWidth = Platform().SystemMetric(forms::Metric::CxScreen);
    return HintMaxWidth(owner_.maxWidth_, screenWidth) - 2 * kBubblePadX;
  }

  // The hint's text broken into lines that fit the bubble, measured in the hint's font.
  std::wstring WrappedLines() const {
    return WrapHintText(text_, MaxTextWidth(), [this](const std::wstring& s) {
      return Platform().MeasureText(s, owner_.font_).x;
    });
  }

  // Sizes and places the bubble for these lines at the pointer, and gives it its outline.
  void Layout(const std::wstring& lines) {
    lines_ = lines;
    extent_ = Platform().MeasureText(lines, owner_.font_);
    const Point size = BubbleSize(extent_);
    forms::Backend& platform = Platform();
    const Rect screen{0, 0, platform.SystemMetric(forms::Metric::CxScreen),
                      platform.SystemMetric(forms::Metric::CyScreen)};
    const HintPlacement placement = PlaceHint(pointer_, size, screen, owner_.position_);
    shape_ = ShapeBubble(size, owner_.style_ == THintStyle::hsNoseRoundRect
                                   ? placement.position
                                   : THintPosition::hpAboveRight);
    if (owner_.style_ != THintStyle::hsNoseRoundRect) shape_.body = Rect{0, 0, size.x, size.y};
    if (!window_) CreateWindow();
    window_->SetBounds(placement.bounds);
    window_->SetRegionData(BubbleRegion(shape_, size));
    window_->Invalidate();
  }

  void CreateWindow() {
    forms::WindowParams params;
    params.kind = forms::WindowKind::Tool;
    params.owner = &forms::Application->Window();
    params.background = owner_.color_;
    window_ = Platform().CreateWindowPeer(params, *this);
  }

  void OnPaint(forms::Canvas& canvas) override {
    const bool rounded = owner_.style_ != THintStyle::hsRectangle;
    const int corner = rounded ? kBubbleCorner : 0;
    canvas.RoundRect(shape_.body, corner, corner, owner_.color_, owner_.borderColor_);
    if (owner_.style_ == THintStyle::hsNoseRoundRect) {
      canvas.Polygon(shape_.nose, owner_.color_, owner_.borderColor_);
      canvas.FillRect(shape_.joint, owner_.color_);
    }
    canvas.DrawText(lines_, shape_.text, owner_.font_);
  }

  TLMDShapeHint& owner_;
  std::unique_ptr<forms::WindowPeer> window_;
  forms::TControl* control_ = nullptr;
  State state_ = State::Idle;
  Point pointer_;
  forms::TimerId restTimer_ = 0, hideTimer_ = 0;
  std::wstring text_, lines_;
  Point extent_;  // the extent the bubble is laid out for
  BubbleShape shape_;
};

TLMDShapeHint::TLMDShapeHint(forms::TComponent* owner)
    : TComponent(owner), impl_(std::make_unique<Impl>(*this)) {}

TLMDShapeHint::~TLMDShapeHint() {
  if (forms::Application && forms::Application->Hints() == this)
    forms::Application->SetHints(nullptr);
}

void TLMDShapeHint::Loaded() {
  forms::Application->SetHints(this);
}

void TLMDShapeHint::PointerOver(forms::TControl& control, Point screen) {
  impl_->PointerOver(control, screen);
}

void TLMDShapeHint::CancelHint() {
  impl_->Cancel();
}

bool TLMDShapeHint::HintShowing() const {
  return impl_->Showing();
}

forms::WindowPeer* TLMDShapeHint::BubbleWindow() const {
  return impl_->Window();
}

}  // namespace widgets
