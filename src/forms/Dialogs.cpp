/*
 * Passes the stored filter and folder to the platform's modal dialog and keeps the chosen name; a
 * cancel leaves the previous one.
 */
#include "forms/Dialogs.h"

#include "forms/Application.h"
#include "forms/Form.h"

namespace forms {

TOpenDialog::TOpenDialog(TComponent* owner) : TComponent(owner) {}

bool TOpenDialog::Execute() {
  OpenDialogParams params;
  // Peer() creates the form's window if it has none yet.
  if (auto* form = dynamic_cast<TForm*>(Owner())) params.owner = &form->Peer();
  params.filter = filter_;
  params.initialDir = initialDir_;
  params.hideReadOnly = true;
  params.fileMustExist = false;
  std::optional<std::wstring> chosen = Application->Platform().RunOpenDialog(params);
  if (!chosen) return false;
  fileName_ = *chosen;
  return true;
}

}  // namespace forms
