#include "widgets/fcImageForm.h"

#include "forms/Application.h"
#include "forms/Form.h"
#include "imaging/RegionBlob.h"
#include "widgets/OutlineDrag.h"

namespace widgets {

using forms::Point;
using forms::Rect;

TfcImageForm::TfcImageForm(forms::TComponent* owner) : TControl(owner) {
  // The picture is the window: no caption or frame may show around it.  The window does not
  // exist yet (it is created after the layout), so this only decides how it will be made.
  if (Form()) Form()->SetBorderStyle(forms::TBorderStyle::bsNone);
}

void TfcImageForm::SetPicture(const forms::TBitmap& bitmap) {
  picture_ = bitmap;  // shares the pixels
  if (autoSize_) FitFormToPicture();
  Invalidate();
}

// Only a real change of size reaches the window, so that pointing the picture at another frame
// of the same size costs nothing but the repaint.
void TfcImageForm::FitFormToPicture() {
  forms::TForm* form = Form();
  if (!form || picture_.Empty()) return;
  const Point wanted{picture_.Width(), picture_.Height()};
  if (form->ClientSize() != wanted) form->SetClientSize(wanted.x, wanted.y);
}

void TfcImageForm::SetRegionData(std::span<const uint8_t> blob) {
  // Decoding checks the blob now, while the layout loads, rather than when a click arrives.
  std::vector<imaging::Rect> rects = imaging::DecodeRegionBlob(blob);
  regionData_.assign(blob.begin(), blob.end());
  outline_.clear();
  outline_.reserve(rects.size());
  for (const imaging::Rect& r : rects) outline_.push_back(Rect{r.left, r.top, r.right, r.bottom});
}

// The stored outline becomes the window's region once, when the layout is complete; a later
// picture never changes it, which is why every frame must share the first one's silhouette.
void TfcImageForm::Loaded() {
  TControl::Loaded();
  if (regionApplied_ || regionData_.empty() || !Form()) return;
  Form()->Peer().SetRegionData(regionData_);
  regionApplied_ = true;
}

// The region is in window coordinates, which for a borderless window are its client
// coordinates: outside it the real window never hears the mouse, and neither does this control.
bool TfcImageForm::HitTest(Point formClient) const {
  if (!TControl::HitTest(formClient)) return false;
  if (outline_.empty()) return true;
  for (const Rect& r : outline_) {
    if (r.Contains(formClient)) return true;
  }
  return false;
}

void TfcImageForm::Paint(forms::Canvas& canvas) {
  if (picture_.Empty()) return;
  canvas.DrawDib(picture_.Dib(),
                 Rect::FromSize(Left(), Top(), picture_.Width(), picture_.Height()));
}

void TfcImageForm::MouseDown(forms::TMouseButton button, forms::TShiftState shift, Point local,
                             Point screen) {
  TControl::MouseDown(button, shift, local, screen);
  if (button == forms::TMouseButton::mbLeft && Form()) Drag(local, screen);
}

void TfcImageForm::Drag(Point pressLocal, Point pressScreen) {
  forms::WindowPeer& window = Form()->Peer();
  forms::Backend& platform = forms::Application->Platform();
  const Rect bounds = window.Bounds();
  const OutlineDragStart start{pressScreen,
                               {pressLocal.x + Left(), pressLocal.y + Top()},
                               {bounds.Width(), bounds.Height()},
                               dragTolerance_};

  std::optional<Rect> drawn;  // the outline now on the screen (XOR-drawn)
  std::optional<Rect> target;
  const std::optional<Point> release = window.TrackLeftButtonDrag([&](Point pointer) {
    const std::optional<Rect> next = OutlineAt(start, pointer);
    if (!next || next == target) return;  // back inside the tolerance: the outline stays
    target = next;
    if (useWindowsDrag_) {
      window.MoveNoActivate({next->left, next->top});
      return;
    }
    if (drawn) platform.DrawFocusRectOnScreen(*drawn);  // drawing it again erases it
    platform.DrawFocusRectOnScreen(*next);
    drawn = next;
  });

  if (drawn) platform.DrawFocusRectOnScreen(*drawn);
  // A lost capture (another program took the mouse) abandons the drag where the window stands.
  if (release && target && !useWindowsDrag_) window.MoveNoActivate({target->left, target->top});
  // The window stands where the user put it (with the system's drag it followed the pointer,
  // even if the capture was lost on the way).
  if (target && (release || useWindowsDrag_)) Form()->NoteMovedByUser();
}

}  // namespace widgets
