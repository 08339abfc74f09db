// The component tree: every component has an owner that destroys it, in reverse order of
// creation, when the owner itself goes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace forms {

class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  const std::wstring& Name() const { return name_; }
  void SetName(const std::wstring& name) { name_ = name; }
  const std::vector<TComponent*>& Components() const { return components_; }

  // Called once on every owned component, in creation order, after the layout has been loaded.
  virtual void Loaded() {}

  // Creates a component owned by this one; the owner destroys it.
  template <typename T, typename... Args>
  T* Create(Args&&... args) {
    return new T(this, std::forward<Args>(args)...);
  }

 protected:
  // Destroys the owned components now, newest first (a form does this while its window still
  // exists, so components can undo what they did to it).
  void DestroyComponents();

 private:
  TComponent* owner_;
  std::wstring name_;
  std::vector<TComponent*> components_;
  bool destroying_ = false;
};

}  // namespace forms
