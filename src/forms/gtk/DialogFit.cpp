#include "forms/gtk/DialogFit.h"

#include <gtk-layer-shell/gtk-layer-shell.h>

#include <algorithm>

#include "forms/gtk/Display.h"
#include "forms/gtk/GtkHandles.h"

namespace forms::gtk {

namespace {

// A chooser's usual size, where the output has room for it.
constexpr int kChooserWidth = 760, kChooserHeight = 540;

// The room a dialog may take on the output: nine tenths of its work area, in its middle (a
// Wayland client learns nothing of the panels, which a compositor keeps clear of the dialog).
GdkRectangle RoomOn(GdkMonitor* monitor) {
  GdkRectangle work{0, 0, 0, 0};
  if (monitor) gdk_monitor_get_workarea(monitor, &work);
  const int width = work.width * 9 / 10, height = work.height * 9 / 10;
  return GdkRectangle{work.x + (work.width - width) / 2, work.y + (work.height - height) / 2, width,
                      height};
}

// Lets sway know the dialog for one: a window of a fixed size is floated where it was tiled
// otherwise.  The size stays fixed until the compositor has shown the dialog and given it the
// keyboard; from then on the dialog is resizable as before.
void ReleaseOnceActive(GObject* window, GParamSpec*, gpointer) {
  if (!gtk_window_is_active(GTK_WINDOW(window))) return;
  g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(&ReleaseOnceActive),
                                       nullptr);
  gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, nullptr, GdkWindowHints(0));
}

void FixSizeUntilShown(GtkWindow* window, int width, int height) {
  if (!OnLayerShell()) return;  // a window manager floats a dialog by its kind
  GdkGeometry fixed{};
  fixed.min_width = fixed.max_width = width;
  fixed.min_height = fixed.max_height = height;
  gtk_window_set_geometry_hints(window, nullptr, &fixed,
                                GdkWindowHints(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
  g_signal_connect(window, "notify::is-active", G_CALLBACK(ReleaseOnceActive), nullptr);
}

// The chooser's own widget scrolls inside the dialog, so that the dialog can be smaller than the
// widget's smallest size.  The dialog keeps answering for it: only its place in the window
// changes.
void ScrollTheContents(GtkWidget* chooser) {
  GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(chooser));
  GtkWidget* widget = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(content));
  for (GList* c = children; c && !widget; c = c->next)
    if (GTK_IS_FILE_CHOOSER_WIDGET(c->data)) widget = GTK_WIDGET(c->data);
  g_list_free(children);
  if (!widget) return;
  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_AUTOMATIC,
                                 GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_propagate_natural_width(GTK_SCROLLED_WINDOW(scrolled), TRUE);
  gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(scrolled), TRUE);
  g_object_ref(widget);
  gtk_container_remove(GTK_CONTAINER(content), widget);
  gtk_container_add(GTK_CONTAINER(scrolled), widget);
  g_object_unref(widget);
  gtk_box_pack_start(GTK_BOX(content), scrolled, TRUE, TRUE, 0);
  gtk_widget_show(scrolled);
}

// What a chooser is fitted to once shown: the output's room, and whether its contents scroll.
struct ChooserFit {
  GObjectRef<GdkMonitor> output;
  bool scrolls = false;
};

void ForgetFit(gpointer fit, GClosure*) {
  delete static_cast<ChooserFit*>(fit);
}

// The chooser sizes itself as it is shown, from its contents and the size it had last, and can
// then exceed the output (1065 x 768 on 1024 x 768).  Once shown, one that does not fit, or whose
// contents scroll, gets a chooser's usual size at most, in the middle of the room.
void FitOnShow(GtkWidget* chooser, gpointer data) {
  const auto* fit = static_cast<const ChooserFit*>(data);
  const GdkRectangle room = RoomOn(fit->output.get());
  GtkWindow* window = GTK_WINDOW(chooser);
  int width = 0, height = 0;
  gtk_window_get_size(window, &width, &height);
  if (fit->scrolls || width > room.width || height > room.height) {
    width = std::min(kChooserWidth, room.width);
    height = std::min(kChooserHeight, room.height);
    gtk_window_resize(window, width, height);
    // Asked for all the same: only a window manager honours it.
    gtk_window_move(window, room.x + (room.width - width) / 2, room.y + (room.height - height) / 2);
  }
  FixSizeUntilShown(window, width, height);
}

// The output a dialog of this parent (null: none) is fitted to: under layer shell the tree's,
// when the parent is the tree, else the primary monitor.
GdkMonitor* OutputForDialogs(GtkWindow* parent) {
  if (OnLayerShell()) {
    if (GdkMonitor* output =
            parent && gtk_layer_is_layer_window(parent) ? gtk_layer_get_monitor(parent) : nullptr;
        IsListed(output))
      return output;
  }
  return PrimaryMonitor();
}

}  // namespace

void FitChooserToOutput(GtkWidget* chooser, GtkWindow* parent) {
  GdkMonitor* output = OutputForDialogs(parent);
  if (!output) return;
  const GdkRectangle room = RoomOn(output);
  GtkRequisition smallest{};
  gtk_widget_get_preferred_size(chooser, &smallest, nullptr);
  auto* fit = new ChooserFit{GObjectRef<GdkMonitor>(GDK_MONITOR(g_object_ref(output))),
                             smallest.width > room.width || smallest.height > room.height};
  if (fit->scrolls) ScrollTheContents(chooser);
  g_signal_connect_data(chooser, "show", G_CALLBACK(FitOnShow), fit, &ForgetFit, G_CONNECT_AFTER);
}

}  // namespace forms::gtk
