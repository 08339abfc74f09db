// The folder-browse dialog: the shell's folder browser, modal and owned by the owner form's
// window, opening on the folder chosen last.
#pragma once

#include <string>

#include "forms/Component.h"

namespace widgets {

enum class TBrowseFlag { bifFileSystemDirsOnly = 1, bifStatusText = 2 };
enum class TBrowseRoot { csidlDesktopExpanded };
enum class TBrowseSound { bNone };

class TAHMFolderBrowser : public forms::TComponent {
 public:
  explicit TAHMFolderBrowser(forms::TComponent* owner);

  void SetBrowseCaption(const std::wstring& caption) { caption_ = caption; }
  const std::wstring& BrowseCaption() const { return caption_; }
  void SetFileSystemDirsOnly(bool on) { fileSystemOnly_ = on; }  // bifFileSystemDirsOnly
  void SetStatusText(bool on) { statusText_ = on; }              // bifStatusText
  // Kept for the layout, not drawn: the dialog shows no path label (the layout asks for none).
  void SetBrowsePathLabel(bool) {}
  // The folder selected when the dialog opens; after a confirmed choice, the chosen folder.
  void SetBrowseReturnPath(const std::wstring& path) { returnPath_ = path; }
  const std::wstring& BrowseReturnPath() const { return returnPath_; }

  // Shows the dialog; true when the user confirmed a folder (then BrowseReturnPath holds it).
  bool Execute();

 private:
  std::wstring caption_;
  bool fileSystemOnly_ = true;
  bool statusText_ = true;
  std::wstring returnPath_;
};

}  // namespace widgets
