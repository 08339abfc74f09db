// The image-form component: shows a picture filling the window, gives the window the picture's
// stored outline (a region applied once when the layout is loaded), makes it borderless and
// drags it as an outline rectangle.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "forms/Control.h"
#include "forms/Graphics.h"

namespace widgets {

enum class TfcImageFormOption { ifUseWindowsDrag };

class TfcImageForm : public forms::TControl {
 public:
  explicit TfcImageForm(forms::TComponent* owner);

  // The picture: assigning shares the bitmap's pixels (nothing is copied) and redraws.
  void SetPicture(const forms::TBitmap& bitmap);
  const forms::TBitmap& Picture() const { return picture_; }
  // The stored outline: a 32-bit byte count followed by an RGNDATA block.
  void SetRegionData(std::span<const uint8_t> blob);
  void SetTransparentColor(forms::TColor color) { transparentColor_ = color; }
  void SetDragTolerance(int pixels) { dragTolerance_ = pixels; }
  int DragTolerance() const { return dragTolerance_; }
  void SetAutoSize(bool on) { autoSize_ = on; }
  void SetUseWindowsDrag(bool on) { useWindowsDrag_ = on; }  // Options: ifUseWindowsDrag

  void Loaded() override;
  bool HitTest(forms::Point formClient) const override;
  void Paint(forms::Canvas&) override;
  void MouseDown(forms::TMouseButton, forms::TShiftState, forms::Point local,
                 forms::Point screen) override;

 private:
  void DragOutline(forms::Point pressLocal, forms::Point pressScreen);

  forms::TBitmap picture_;
  std::vector<uint8_t> regionData_;
  std::vector<forms::Rect> outline_;  // the region's rectangles, for hit tests
  forms::TColor transparentColor_ = forms::clWhite;
  int dragTolerance_ = 5;
  bool autoSize_ = false;
  bool useWindowsDrag_ = false;
};

}  // namespace widgets
