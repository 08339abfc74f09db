#include "GtkTestSupport.h"

#include <thread>

namespace gtk_tests {

bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(5ms);
  }
  return true;
}

GiveUpAfter::GiveUpAfter(std::chrono::seconds after)
    : source_(g_timeout_add_seconds(static_cast<unsigned>(after.count()), &OnTimeout, this)) {}

GiveUpAfter::~GiveUpAfter() {
  if (source_) g_source_remove(source_);
}

int GiveUpAfter::OnTimeout(void* self) {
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
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(window));
    if (child && GTK_IS_MENU(child)) found = GTK_MENU(child);
  }
  g_list_free(toplevels);
  return found;
}

}  // namespace gtk_tests
