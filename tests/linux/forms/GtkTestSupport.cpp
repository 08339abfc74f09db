/*
 * Drives GTK from inside the test process: it turns the default main context until a condition
 * holds, feeds in a synthetic button press, and searches the toplevels for open dialogs and menus.
 * Log messages pass through a writer that copies the toolkit's warnings into one list guarded by a
 * mutex; what was logged before the writer was installed is not in it. A timeout source can
 * request the program's quit, so that a modal wait ends.
 */
#include "GtkTestSupport.h"

#include <cstring>
#include <mutex>
#include <thread>

namespace gtk_tests {

bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!condition()) {
    // Checked only after the condition has failed, so even a zero deadline tests it once.
    if (std::chrono::steady_clock::now() > end) return false;
    // The iteration doesn't block; the sleep comes only when nothing was dispatched, so a busy
    // loop is drained at full speed.
    if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(5ms);
  }
  return true;
}

bool IterateUntil(const std::function<bool()>& condition, int passes) {
  for (int i = 0; i < passes; ++i) {
    if (condition()) return true;
    // Blocks until a source is ready, so `passes` bounds wake-ups, not time: with no source due
    // this waits on.
    g_main_context_iteration(nullptr, TRUE);
  }
  return condition();
}

namespace {

// GLib calls the writer on whichever thread logs, so each access to the list takes this lock.
std::mutex warningsLock;
std::vector<std::string>& Warnings() {
  static std::vector<std::string> warnings;
  return warnings;
}

bool IsToolkitDomain(const char* domain) {
  for (const char* toolkit : {"Gtk", "Gdk", "GLib", "GLib-GObject"})
    if (domain && std::strcmp(domain, toolkit) == 0) return true;
  return false;
}

GLogWriterOutput RecordingWriter(GLogLevelFlags level, const GLogField* fields, gsize count,
                                 gpointer) {
  if (level & (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL)) {
    const char *domain = nullptr, *message = "";
    for (gsize i = 0; i < count; ++i) {
      if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0)
        domain = static_cast<const char*>(fields[i].value);
      else if (std::strcmp(fields[i].key, "MESSAGE") == 0)
        message = static_cast<const char*>(fields[i].value);
    }
    if (IsToolkitDomain(domain)) {
      const std::lock_guard<std::mutex> hold(warningsLock);
      Warnings().push_back(std::string(domain) +
                           ((level & G_LOG_LEVEL_CRITICAL) ? "-CRITICAL: " : "-WARNING: ") +
                           message);
    }
  }
  return g_log_writer_default(level, fields, count, nullptr);  // still printed as GLib would
}

}  // namespace

void RecordToolkitWarnings() {
  static std::once_flag once;
  // GLib accepts a writer function only once per process, while each test's set-up comes through
  // here.
  std::call_once(once, [] { g_log_set_writer_func(&RecordingWriter, nullptr, nullptr); });
}

std::vector<std::string> TakeToolkitWarnings() {
  const std::lock_guard<std::mutex> hold(warningsLock);
  std::vector<std::string> taken;
  taken.swap(Warnings());
  return taken;
}

namespace {
gboolean OnPress(GtkWidget*, GdkEventButton*, gpointer body) {
  (*static_cast<const std::function<void()>*>(body))();
  return TRUE;
}
}  // namespace

void AsAnswerToAClick(const std::function<void()>& body) {
  // A pixel of a window the window manager leaves alone, in the screen's corner: GTK delivers
  // a press only to a window on the screen.
  GtkWidget* window = gtk_window_new(GTK_WINDOW_POPUP);
  gtk_window_move(GTK_WINDOW(window), 0, 0);
  gtk_window_resize(GTK_WINDOW(window), 1, 1);
  gtk_widget_add_events(window, GDK_BUTTON_PRESS_MASK);
  gtk_widget_show(window);
  g_signal_connect(window, "button-press-event", G_CALLBACK(OnPress),
                   const_cast<std::function<void()>*>(&body));
  GdkDisplay* display = gdk_display_get_default();
  GdkEvent* press = gdk_event_new(GDK_BUTTON_PRESS);
  // The event owns a reference to its window and gdk_event_free drops it, hence the extra one
  // taken here.
  press->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
  press->button.time = GDK_CURRENT_TIME;
  press->button.button = 3;
  gdk_event_set_device(press, gdk_seat_get_pointer(gdk_display_get_default_seat(display)));
  // The handler runs before this returns, so the pointer to `body` handed to the signal stays
  // valid throughout.
  gtk_main_do_event(press);  // the current event while the handler runs
  gdk_event_free(press);
  gtk_widget_destroy(window);
}

GiveUpAfter::GiveUpAfter(std::chrono::seconds after)
    : source_(g_timeout_add_seconds(static_cast<unsigned>(after.count()), &OnTimeout, this)) {}

GiveUpAfter::~GiveUpAfter() {
  if (source_) g_source_remove(source_);
}

int GiveUpAfter::OnTimeout(void* self) {
  // Returning G_SOURCE_REMOVE destroys the source; the zero keeps the destructor from removing an
  // id that is gone, which GLib would log as a critical.
  static_cast<GiveUpAfter*>(self)->source_ = 0;
  forms::gtk::RequestQuit();
  return G_SOURCE_REMOVE;
}

GtkWidget* MappedToplevelOfType(GType type) {
  GList* toplevels = gtk_window_list_toplevels();
  GtkWidget* found = nullptr;
  for (GList* item = toplevels; item && !found; item = item->next) {
    auto* widget = GTK_WIDGET(item->data);
    if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type) && gtk_widget_get_mapped(widget)) found = widget;
  }
  g_list_free(toplevels);
  return found;
}

GtkMenu* OpenMenu() {
  GList* toplevels = gtk_window_list_toplevels();
  GtkMenu* found = nullptr;
  for (GList* item = toplevels; item && !found; item = item->next) {
    auto* window = GTK_WIDGET(item->data);
    if (!gtk_widget_get_mapped(window) || !GTK_IS_BIN(window)) continue;
    // A popped-up menu is the child of a popup toplevel of its own, so the menu is looked for one
    // level down.
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(window));
    if (child && GTK_IS_MENU(child)) found = GTK_MENU(child);
  }
  g_list_free(toplevels);
  return found;
}

}  // namespace gtk_tests
