// The desktop's own modal dialogs: the error box and the file and folder choosers.  Each runs in
// a nested loop of the main context, so the program's timers go on ticking while it is up.
#pragma once

#include <gtk/gtk.h>

#include <optional>
#include <string>

#include "forms/Backend.h"

namespace forms::gtk {

// The title as the caption, an error icon, the text and one OK button.
void RunErrorBox(GtkWindow* parent, const std::wstring& caption, const std::wstring& text);

std::optional<std::wstring> RunOpenFileChooser(GtkWindow* parent, const OpenDialogParams& params);
std::optional<std::wstring> RunFolderChooser(GtkWindow* parent, const FolderDialogParams& params);

// Exposed for the backend's tests.
// A Windows-style pattern ("*.mp3") as a glob that matches without regard to case
// ("*.[mM][pP]3"), as the Windows file system matches names.
std::string CaseBlindPattern(const std::wstring& pattern);
// Where the folder chooser starts: the selection if it is a folder, else the user's music
// folder, else the home folder.
std::string FolderChooserStart(const std::wstring& initialSelection);

}  // namespace forms::gtk
