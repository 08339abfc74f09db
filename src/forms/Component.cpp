/*
 * Each component sits in its owner's list from construction to destruction, and that list decides
 * who destroys it.
 */
#include "forms/Component.h"

#include <algorithm>

namespace forms {

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (owner_ && !owner_->destroying_) {
    auto& siblings = owner_->components_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
}

void TComponent::DestroyComponents() {
  destroying_ = true;
  while (!components_.empty()) {
    TComponent* newest = components_.back();
    // Popped before the delete, so its destructor no longer finds it there.
    components_.pop_back();
    delete newest;
  }
  destroying_ = false;
}

}  // namespace forms
