// Owners for what the backend takes from GLib, GTK, cairo, Pango, Xlib and libwayland-client, so
// that every exit path (an exception from a listener included) gives each one back exactly once:
// a reference dropped, a source removed, a handler disconnected, memory freed by the library that
// allocated it.
#pragma once

#include <cairo.h>
#include <gtk/gtk.h>
#include <pango/pango.h>
#include <wayland-client.h>

#include <memory>
#include <utility>

// Xlib's two frees, declared as <X11/Xlib.h> declares them, without the macros that header brings
// (None, Success, FillSolid...), which clash with names in the files that only need an owner.
extern "C" {
struct _XDisplay;
struct _XGC;
int XFree(void* data);
int XFreeGC(struct _XDisplay* display, struct _XGC* gc);
}

namespace forms::gtk {

// The deleter of a std::unique_ptr that gives its object back with `Free`.
template <auto Free>
struct FreeWith {
  template <typename T>
  void operator()(T* object) const {
    Free(object);
  }
};

// One reference of a GObject (a layout, a file, a cursor...).
template <typename T>
using GObjectRef = std::unique_ptr<T, FreeWith<g_object_unref>>;
// Text that GLib allocated (a file name, a URI, a folder).
using UniqueGChars = std::unique_ptr<gchar, FreeWith<g_free>>;
using UniqueCairo = std::unique_ptr<cairo_t, FreeWith<cairo_destroy>>;
using UniqueSurface = std::unique_ptr<cairo_surface_t, FreeWith<cairo_surface_destroy>>;
using UniqueCairoRegion = std::unique_ptr<cairo_region_t, FreeWith<cairo_region_destroy>>;
using UniqueFontDescription =
    std::unique_ptr<PangoFontDescription, FreeWith<pango_font_description_free>>;
using UniqueAttrList = std::unique_ptr<PangoAttrList, FreeWith<pango_attr_list_unref>>;
// Memory that Xlib returned (a window property's value).
using UniqueXData = std::unique_ptr<unsigned char, FreeWith<XFree>>;
// Wayland objects the program makes on GDK's connection itself (buffers of its own, a surface
// and its subsurface role): the request that destroys each sent once.  An overload each, since
// libwayland's destroy functions are static inline, which a template argument cannot name.
struct DestroyWaylandObject {
  void operator()(wl_buffer* o) const { wl_buffer_destroy(o); }
  void operator()(wl_surface* o) const { wl_surface_destroy(o); }
  void operator()(wl_subsurface* o) const { wl_subsurface_destroy(o); }
  void operator()(wl_region* o) const { wl_region_destroy(o); }
  void operator()(wl_shm_pool* o) const { wl_shm_pool_destroy(o); }
  void operator()(wl_registry* o) const { wl_registry_destroy(o); }
  void operator()(wl_event_queue* o) const { wl_event_queue_destroy(o); }
};
template <typename T>
using UniqueWayland = std::unique_ptr<T, DestroyWaylandObject>;
using UniqueWlBuffer = UniqueWayland<wl_buffer>;
using UniqueWlSurface = UniqueWayland<wl_surface>;
using UniqueWlSubsurface = UniqueWayland<wl_subsurface>;
using UniqueWlRegion = UniqueWayland<wl_region>;
using UniqueWlShmPool = UniqueWayland<wl_shm_pool>;
using UniqueWlRegistry = UniqueWayland<wl_registry>;
using UniqueWlEventQueue = UniqueWayland<wl_event_queue>;

// A source and the one reference its maker holds: destroyed, so that it dispatches no more (which
// changes nothing for one never attached), and let go.  GLib keeps a source that is dispatching
// alive until its callback returns, so a callback may free the owner of its own source.
struct DestroySource {
  void operator()(GSource* source) const {
    g_source_destroy(source);
    g_source_unref(source);
  }
};
using UniqueSource = std::unique_ptr<GSource, DestroySource>;

// The id of a source on the default main context (an idle callback), removed with the owner
// unless it has run: a callback that returns G_SOURCE_REMOVE calls Forget first.
class SourceId {
 public:
  SourceId() = default;
  ~SourceId() { Remove(); }
  SourceId(const SourceId&) = delete;
  SourceId& operator=(const SourceId&) = delete;

  explicit operator bool() const { return id_ != 0; }
  void Set(guint id) {
    Remove();
    id_ = id;
  }
  void Remove() {
    if (id_) g_source_remove(std::exchange(id_, 0));
  }
  // The source runs its last time: GLib removes it as the callback returns.
  void Forget() { id_ = 0; }

 private:
  guint id_ = 0;
};

// A handler connected to a signal of an object, disconnected with the owner.
class SignalConnection {
 public:
  SignalConnection() = default;
  SignalConnection(gpointer instance, gulong handler) : instance_(instance), handler_(handler) {}
  ~SignalConnection() {
    if (handler_) g_signal_handler_disconnect(instance_, handler_);
  }
  SignalConnection(SignalConnection&& other) noexcept
      : instance_(other.instance_), handler_(std::exchange(other.handler_, 0)) {}
  SignalConnection& operator=(SignalConnection&& other) noexcept {
    if (this != &other) {
      SignalConnection gone(std::move(*this));
      instance_ = other.instance_;
      handler_ = std::exchange(other.handler_, 0);
    }
    return *this;
  }
  SignalConnection(const SignalConnection&) = delete;
  SignalConnection& operator=(const SignalConnection&) = delete;

 private:
  gpointer instance_ = nullptr;
  gulong handler_ = 0;
};

// A filter that sees a GDK window's X events before GDK does, removed with the owner.
class WindowFilter {
 public:
  WindowFilter() = default;
  WindowFilter(GdkWindow* window, GdkFilterFunc filter, gpointer data)
      : window_(window), filter_(filter), data_(data) {
    gdk_window_add_filter(window_, filter_, data_);
  }
  ~WindowFilter() {
    if (window_) gdk_window_remove_filter(window_, filter_, data_);
  }
  WindowFilter(const WindowFilter&) = delete;
  WindowFilter& operator=(const WindowFilter&) = delete;

 private:
  GdkWindow* window_ = nullptr;
  GdkFilterFunc filter_ = nullptr;
  gpointer data_ = nullptr;
};

// A toplevel (a window, a dialog, a menu) held by a reference of its own from its creation, so
// that whatever destroys it meanwhile (GTK on a close request, the program ending a loop) leaves a
// valid object behind; destroyed and let go together.
class OwnedToplevel {
 public:
  OwnedToplevel() = default;
  // Takes the widget as it comes from gtk_*_new (a menu's floating reference is sunk).
  explicit OwnedToplevel(GtkWidget* widget)
      : widget_(widget ? GTK_WIDGET(g_object_ref_sink(widget)) : nullptr) {}
  ~OwnedToplevel() {
    if (!widget_) return;
    gtk_widget_destroy(widget_);
    g_object_unref(widget_);
  }
  OwnedToplevel(OwnedToplevel&& other) noexcept : widget_(std::exchange(other.widget_, nullptr)) {}
  OwnedToplevel& operator=(OwnedToplevel&& other) noexcept {
    if (this != &other) {
      OwnedToplevel gone(std::move(*this));
      widget_ = std::exchange(other.widget_, nullptr);
    }
    return *this;
  }
  OwnedToplevel(const OwnedToplevel&) = delete;
  OwnedToplevel& operator=(const OwnedToplevel&) = delete;

  GtkWidget* Get() const { return widget_; }

 private:
  GtkWidget* widget_ = nullptr;
};

// cairo_save ... cairo_restore around drawing that changes the clip, the source or the matrix.
class SavedCairoState {
 public:
  explicit SavedCairoState(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
  ~SavedCairoState() { cairo_restore(cr_); }
  SavedCairoState(const SavedCairoState&) = delete;
  SavedCairoState& operator=(const SavedCairoState&) = delete;

 private:
  cairo_t* cr_;
};

// A graphics context of the X server, freed on its display.
class UniqueGc {
 public:
  UniqueGc(_XDisplay* display, _XGC* gc) : display_(display), gc_(gc) {}
  ~UniqueGc() {
    if (gc_) XFreeGC(display_, gc_);
  }
  UniqueGc(const UniqueGc&) = delete;
  UniqueGc& operator=(const UniqueGc&) = delete;

  _XGC* Get() const { return gc_; }

 private:
  _XDisplay* display_;
  _XGC* gc_;
};

}  // namespace forms::gtk
