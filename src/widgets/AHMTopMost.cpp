#include "widgets/AHMTopMost.h"

#include "forms/Form.h"

namespace widgets {

TAHMTopMost::TAHMTopMost(forms::TComponent* owner) : TComponent(owner) {}

// The form destroys its components while its window still exists, so the window can be taken
// out of the band here.
TAHMTopMost::~TAHMTopMost() {
  if (loaded_) SetActive(false);
}

void TAHMTopMost::SetActive(bool active) {
  active_ = active;
  if (loaded_) Apply();
}

void TAHMTopMost::Loaded() {
  loaded_ = true;
  Apply();
}

void TAHMTopMost::Apply() {
  auto* form = dynamic_cast<forms::TForm*>(Owner());
  if (form && form->HasPeer()) form->Peer().SetTopMost(active_);
}

}  // namespace widgets
