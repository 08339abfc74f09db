// The folder scanner: a file list box that is never shown and only lists the plain files of one
// folder that match its mask, sorted by name with letter case ignored.
#pragma once

#include <string>
#include <vector>

#include "forms/Control.h"

namespace forms {

class TFileListBox : public TControl {
 public:
  explicit TFileListBox(TComponent* owner);

  void SetMask(const std::wstring& mask) { mask_ = mask; }
  const std::wstring& Mask() const { return mask_; }
  // Makes the folder the process's current directory (where the system allows it) and reads it.
  // Raises EInOutError when the folder cannot be read; the list is then left as it was.
  void SetDirectory(const std::wstring& path);
  const std::wstring& Directory() const { return directory_; }

  int Count() const { return static_cast<int>(items_.size()); }
  const std::wstring& Item(int index) const { return items_.at(index); }
  // The entry's full path, built from the folder that was read.
  std::wstring FullPath(int index) const;

 private:
  std::wstring mask_ = L"*.*";
  std::wstring directory_;
  std::vector<std::wstring> items_;
};

}  // namespace forms
