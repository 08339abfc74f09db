// The baseline of the native playing benchmark's memory: a GTK 3 program (its display opened as
// the program opens it) that shows the desktop's open dialog in a folder for two seconds, closes
// it and prints its peak and current resident memory, the least any GTK 3 program that has let
// the user choose a file holds.
#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>

#include "forms/gtk/Display.h"

namespace {

void PrintMemory() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return;
  char line[256];
  while (std::fgets(line, sizeof line, status)) {
    if (!std::strncmp(line, "VmHWM", 5) || !std::strncmp(line, "VmRSS", 5) ||
        !std::strncmp(line, "RssAnon", 7) || !std::strncmp(line, "RssFile", 7))
      std::printf("bare_chooser %s", line);
  }
  std::fclose(status);
}

}  // namespace

int main(int argc, char** argv) {
  if (!forms::gtk::OpenDisplayAsTheProgramDoes()) {
    std::fprintf(stderr, "bare_chooser: no display\n");
    return 1;
  }
  GtkWidget* dialog =
      gtk_file_chooser_dialog_new("Open", nullptr, GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
                                  GTK_RESPONSE_CANCEL, "_Open", GTK_RESPONSE_ACCEPT, nullptr);
  if (argc > 1) gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), argv[1]);
  g_timeout_add(
      2000,
      [](gpointer d) -> gboolean {
        gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_CANCEL);
        return G_SOURCE_REMOVE;
      },
      dialog);
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  while (gtk_events_pending()) gtk_main_iteration();
  PrintMemory();
  return 0;
}
