#include "widgets/AHMFolderBrowser.h"

#include "forms/Application.h"
#include "forms/Form.h"

namespace widgets {

TAHMFolderBrowser::TAHMFolderBrowser(forms::TComponent* owner) : TComponent(owner) {}

bool TAHMFolderBrowser::Execute() {
  forms::FolderDialogParams params;
  if (auto* form = dynamic_cast<forms::TForm*>(Owner())) params.owner = &form->Peer();
  params.title = caption_;
  params.initialSelection = returnPath_;
  params.fileSystemOnly = fileSystemOnly_;
  // The status line stays empty without the path label; it is there only when asked for.
  params.statusText = statusText_;
  std::optional<std::wstring> chosen = forms::Application->Platform().RunFolderDialog(params);
  if (!chosen) return false;
  returnPath_ = *chosen;
  return true;
}

}  // namespace widgets
