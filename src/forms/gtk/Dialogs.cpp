#include "forms/gtk/Dialogs.h"

#include <glib/gstdio.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "forms/Text.h"
#include "forms/gtk/DialogFit.h"
#include "forms/gtk/GtkHandles.h"
#include "forms/gtk/MainLoop.h"

namespace forms::gtk {

namespace {

struct DialogRun {
  int response = GTK_RESPONSE_NONE;
  bool answered = false;
};

void OnResponse(GtkDialog*, int response, gpointer data) {
  auto* run = static_cast<DialogRun*>(data);
  run->response = response;
  run->answered = true;
}

// Escape and the title bar's close button both end in a delete event.  The dialog has already
// answered it with GTK_RESPONSE_DELETE_EVENT (its own handler runs first); left unhandled, GTK
// would then destroy the dialog while the modal loop still holds it.  The loop's owner
// destroys it once it has read the answer.
gboolean KeepOnDelete(GtkWidget*, GdkEvent*, gpointer) {
  return TRUE;
}

// A dialog of the modal loop, held (OwnedToplevel) for as long as the loop's caller reads from it.
class ModalDialog {
 public:
  explicit ModalDialog(GtkWidget* dialog) : dialog_(dialog) {
    g_signal_connect(Widget(), "delete-event", G_CALLBACK(KeepOnDelete), nullptr);
  }

  GtkWidget* Widget() const { return dialog_.Get(); }

  // Shows the dialog modal and waits for its answer in a nested loop (the timers of the program
  // are sources of the same loop).  GTK_RESPONSE_DELETE_EVENT when it was closed unanswered,
  // GTK_RESPONSE_NONE when the program ends meanwhile: for the caller, a cancel either way.
  int Run() {
    GtkWindow* window = GTK_WINDOW(Widget());
    DialogRun run;
    {
      const SignalConnection answer(
          window, g_signal_connect(window, "response", G_CALLBACK(OnResponse), &run));
      gtk_window_set_modal(window, TRUE);
      gtk_window_set_position(window, GTK_WIN_POS_CENTER);
      // Above the top-most ornament, so that the question is never hidden behind it.
      gtk_window_set_keep_above(window, TRUE);
      gtk_widget_show(Widget());
      gtk_window_present(window);
      RunNestedLoopUntil([&] { return run.answered; });
    }
    gtk_widget_hide(Widget());
    return run.response;
  }

 private:
  const OwnedToplevel dialog_;
};

std::optional<std::wstring> WideFromFilename(UniqueGChars filename) {
  if (!filename) return std::nullopt;
  const UniqueGChars utf8(g_filename_to_utf8(filename.get(), -1, nullptr, nullptr, nullptr));
  if (!utf8) return std::nullopt;
  return FromUtf8(utf8.get());
}

std::vector<std::wstring> Split(const std::wstring& text, wchar_t separator) {
  std::vector<std::wstring> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(
        text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
    if (end == std::wstring::npos) return parts;
    start = end + 1;
  }
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(path, ec);
}

// "description|patterns|description|patterns..." with patterns separated by ';'.
void AddFilters(GtkFileChooser* chooser, const std::wstring& filter, int filterIndex) {
  if (filter.empty()) return;
  const std::vector<std::wstring> parts = Split(filter, L'|');
  int index = 0;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    GtkFileFilter* fileFilter = gtk_file_filter_new();
    gtk_file_filter_set_name(fileFilter, ToUtf8(parts[i]).c_str());
    for (const std::wstring& pattern : Split(parts[i + 1], L';')) {
      if (!pattern.empty())
        gtk_file_filter_add_pattern(fileFilter, CaseBlindPattern(pattern).c_str());
    }
    gtk_file_chooser_add_filter(chooser, fileFilter);  // the chooser owns it
    if (++index == filterIndex) gtk_file_chooser_set_filter(chooser, fileFilter);
  }
}

}  // namespace

std::string CaseBlindPattern(const std::wstring& pattern) {
  std::wstring glob;
  for (wchar_t c : pattern) {
    // The Unicode tables, whatever the locale (see MatchesMask).
    const wchar_t lower = static_cast<wchar_t>(g_unichar_tolower(static_cast<gunichar>(c)));
    const wchar_t upper = static_cast<wchar_t>(g_unichar_toupper(static_cast<gunichar>(c)));
    if (lower != upper) {
      glob += L'[';
      glob += lower;
      glob += upper;
      glob += L']';
    } else {
      glob += c;
    }
  }
  return ToUtf8(glob);
}

std::string FolderChooserStart(const std::wstring& initialSelection) {
  const std::string chosen = ToUtf8(initialSelection);
  if (IsFolder(chosen)) return chosen;
  if (const char* music = g_get_user_special_dir(G_USER_DIRECTORY_MUSIC); music && IsFolder(music))
    return music;
  return g_get_home_dir();
}

void RunErrorBox(GtkWindow* parent, const std::wstring& caption, const std::wstring& text) {
  ModalDialog dialog(gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                            GTK_BUTTONS_OK, "%s", ToUtf8(text).c_str()));
  GtkWidget* box = dialog.Widget();
  gtk_window_set_title(GTK_WINDOW(box), ToUtf8(caption).c_str());
  // GTK 3's message boxes no longer show their kind's icon by default; the error box does.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GtkWidget* icon = gtk_image_new_from_icon_name("dialog-error", GTK_ICON_SIZE_DIALOG);
  gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(box), icon);
  G_GNUC_END_IGNORE_DEPRECATIONS
  gtk_widget_show(icon);
  dialog.Run();
}

std::optional<std::wstring> RunOpenFileChooser(GtkWindow* parent, const OpenDialogParams& params) {
  const std::string title = params.title.empty() ? "Open" : ToUtf8(params.title);
  ModalDialog dialog(
      gtk_file_chooser_dialog_new(title.c_str(), parent, GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
                                  GTK_RESPONSE_CANCEL, "_Open", GTK_RESPONSE_ACCEPT, nullptr));
  FitChooserToOutput(dialog.Widget(), parent);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.Widget());
  gtk_file_chooser_set_local_only(chooser, TRUE);
  AddFilters(chooser, params.filter, params.filterIndex > 0 ? params.filterIndex : 1);
  // A relative folder ("." in the layout) is taken from the current folder, which the folder
  // scan changes.
  std::error_code ec;
  const std::filesystem::path folder =
      std::filesystem::absolute(std::filesystem::path(ToUtf8(params.initialDir)), ec);
  if (!params.initialDir.empty() && !ec && IsFolder(folder.string()))
    gtk_file_chooser_set_current_folder(chooser, folder.lexically_normal().c_str());
  std::optional<std::wstring> chosen;
  if (dialog.Run() == GTK_RESPONSE_ACCEPT)
    chosen = WideFromFilename(UniqueGChars(gtk_file_chooser_get_filename(chooser)));
  return chosen;
}

std::optional<std::wstring> RunFolderChooser(GtkWindow* parent, const FolderDialogParams& params) {
  ModalDialog dialog(gtk_file_chooser_dialog_new(
      ToUtf8(params.title).c_str(), parent, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Cancel",
      GTK_RESPONSE_CANCEL, "_Select", GTK_RESPONSE_ACCEPT, nullptr));
  FitChooserToOutput(dialog.Widget(), parent);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.Widget());
  gtk_file_chooser_set_local_only(chooser, params.fileSystemOnly ? TRUE : FALSE);
  gtk_file_chooser_set_current_folder(chooser, FolderChooserStart(params.initialSelection).c_str());
  std::optional<std::wstring> chosen;
  if (dialog.Run() == GTK_RESPONSE_ACCEPT)
    chosen = WideFromFilename(UniqueGChars(gtk_file_chooser_get_filename(chooser)));
  return chosen;
}

}  // namespace forms::gtk
