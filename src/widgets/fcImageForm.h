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
  // Options: ifUseWindowsDrag.  With it the window follows the pointer during the drag instead
  // of an outline rectangle standing in for it.
  void SetUseWindowsDrag(bool on) { useWindowsDrag_ = on; }

  void Loaded() override;
  bool HitTest(forms::Point formClient) const override;
  void Paint(forms::Canvas&) override;
  void MouseDown(forms::TMouseButton, forms::TShiftState, forms::Point local,
                 forms::Point screen) override;

 private:
  void Drag(forms::Point pressLocal, forms::Point pressScreen);
  void FitFormToPicture();

  forms::TBitmap picture_;
  std::vector<uint8_t> regionData_;
  std::vector<forms::Rect> outline_;  // the region's rectangles, for hit tests
  bool regionApplied_ = false;
  forms::TColor transparentColor_ = forms::clWhite;
  int dragTolerance_ = 5;
  bool autoSize_ = false;
  bool useWindowsDrag_ = false;
};

}  // namespace widgets
