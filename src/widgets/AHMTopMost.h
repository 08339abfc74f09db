// Keeps its form in (or out of) the top-most band: every assignment of Active, also of the value
// it already has, puts the window there again without moving, sizing or activating it.
#pragma once

#include "forms/Component.h"

namespace widgets {

class TAHMTopMost : public forms::TComponent {
 public:
  explicit TAHMTopMost(forms::TComponent* owner);
  ~TAHMTopMost() override;  // leaves the band (Active false)

  bool Active() const { return active_; }
  void SetActive(bool active);
  void Loaded() override;  // applies the layout's value once

 private:
  void Apply();
  bool active_ = false;
  bool loaded_ = false;
};

}  // namespace widgets
