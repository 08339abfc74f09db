// The open-file dialog as a component.
#pragma once

#include <string>

#include "forms/Component.h"

namespace forms {

class TOpenDialog : public TComponent {
 public:
  explicit TOpenDialog(TComponent* owner);

  const std::wstring& Filter() const { return filter_; }
  void SetFilter(const std::wstring& filter) { filter_ = filter; }
  const std::wstring& InitialDir() const { return initialDir_; }
  void SetInitialDir(const std::wstring& dir) { initialDir_ = dir; }
  const std::wstring& FileName() const { return fileName_; }

  // Shows the dialog modally, owned by the owner form's window; true when a file was chosen.
  // The default options: one file, the read-only box hidden, a typed name taken as it is.
  bool Execute();

 private:
  std::wstring filter_;
  std::wstring initialDir_;
  std::wstring fileName_;
};

}  // namespace forms
