#include "forms/gtk/MonitorGeometry.h"

#include <gdk/gdkwayland.h>
#include <wayland-client.h>

#include <algorithm>
#include <map>
#include <string_view>

#include "forms/gtk/Display.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace forms::gtk {

namespace {

// The logical rectangles of the display's outputs as the compositor's xdg-output tells them, on
// an event queue of our own beside GDK's: its events are read with GDK's, from the one
// connection, and handled here when a rectangle is asked for.  One for each Wayland display,
// kept on it.
class XdgOutputAreas {
 public:
  static XdgOutputAreas& Of(GdkDisplay* display) {
    static const char* const kKey = "pinewink-xdg-output-areas";
    auto* areas = static_cast<XdgOutputAreas*>(g_object_get_data(G_OBJECT(display), kKey));
    if (!areas) {
      areas = new XdgOutputAreas(gdk_wayland_display_get_wl_display(display));
      g_object_set_data_full(G_OBJECT(display), kKey, areas,
                             [](gpointer p) { delete static_cast<XdgOutputAreas*>(p); });
    }
    return *areas;
  }

  XdgOutputAreas(const XdgOutputAreas&) = delete;
  XdgOutputAreas& operator=(const XdgOutputAreas&) = delete;

  // The output's rectangle once the compositor has told both its place and its size, else false.
  bool AreaOf(GdkMonitor* monitor, GdkRectangle* area) {
    if (!manager_) return false;
    wl_output* output = gdk_wayland_monitor_get_wl_output(monitor);
    if (!output) return false;
    auto found = outputs_.find(monitor);
    if (found == outputs_.end()) {
      found = outputs_.emplace(monitor, Output{}).first;
      Output& added = found->second;
      // The new object is on our queue, as the manager it comes from is.
      added.xdg = zxdg_output_manager_v1_get_xdg_output(manager_, output);
      zxdg_output_v1_add_listener(added.xdg, &kOutputListener, &added);
      g_object_weak_ref(G_OBJECT(monitor), &XdgOutputAreas::MonitorGone, this);
      // Its first place and size, asked for now.
      wl_display_roundtrip_queue(display_, queue_);
    } else {
      // What the compositor said since, read with GDK's events.
      wl_display_dispatch_queue_pending(display_, queue_);
    }
    const Output& known = found->second;
    if (!known.placed || !known.sized) return false;
    *area = known.area;
    return true;
  }

 private:
  struct Output {
    zxdg_output_v1* xdg = nullptr;
    GdkRectangle area{0, 0, 0, 0};
    bool placed = false, sized = false;
  };

  explicit XdgOutputAreas(wl_display* display) : display_(display) {
    queue_ = wl_display_create_queue(display_);
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue_);
    registry_ = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    wl_registry_add_listener(registry_, &kRegistryListener, this);
    wl_display_roundtrip_queue(display_, queue_);
  }

  ~XdgOutputAreas() {
    for (auto& [monitor, output] : outputs_) {
      g_object_weak_unref(G_OBJECT(monitor), &XdgOutputAreas::MonitorGone, this);
      zxdg_output_v1_destroy(output.xdg);
    }
    if (manager_) zxdg_output_manager_v1_destroy(manager_);
    wl_registry_destroy(registry_);
    wl_event_queue_destroy(queue_);
  }

  static void MonitorGone(gpointer data, GObject* monitor) {
    auto* self = static_cast<XdgOutputAreas*>(data);
    auto found = self->outputs_.find(reinterpret_cast<GdkMonitor*>(monitor));
    if (found == self->outputs_.end()) return;
    zxdg_output_v1_destroy(found->second.xdg);
    self->outputs_.erase(found);
  }

  static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                     uint32_t version) {
    auto* self = static_cast<XdgOutputAreas*>(data);
    if (self->manager_ || std::string_view(interface) != zxdg_output_manager_v1_interface.name)
      return;
    // Version 3 sends an output's changes ending with wl_output's done, as GDK hears them.
    self->manager_ = static_cast<zxdg_output_manager_v1*>(wl_registry_bind(
        registry, name, &zxdg_output_manager_v1_interface, std::min<uint32_t>(version, 3)));
  }
  static void GlobalRemove(void*, wl_registry*, uint32_t) {}

  static void LogicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
    auto* output = static_cast<Output*>(data);
    output->area.x = x;
    output->area.y = y;
    output->placed = true;
  }
  static void LogicalSize(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
    auto* output = static_cast<Output*>(data);
    output->area.width = width;
    output->area.height = height;
    output->sized = true;
  }
  static void Done(void*, zxdg_output_v1*) {}
  static void Name(void*, zxdg_output_v1*, const char*) {}
  static void Description(void*, zxdg_output_v1*, const char*) {}

  static constexpr wl_registry_listener kRegistryListener{&Global, &GlobalRemove};
  static constexpr zxdg_output_v1_listener kOutputListener{&LogicalPosition, &LogicalSize, &Done,
                                                           &Name, &Description};

  wl_display* display_;
  wl_event_queue* queue_ = nullptr;
  wl_registry* registry_ = nullptr;
  zxdg_output_manager_v1* manager_ = nullptr;
  std::map<GdkMonitor*, Output> outputs_;
};

}  // namespace

GdkRectangle MonitorGeometry(GdkMonitor* monitor) {
  GdkRectangle geometry{0, 0, 0, 0};
  if (!monitor) return geometry;
  GdkDisplay* display = gdk_monitor_get_display(monitor);
  if (GDK_IS_WAYLAND_DISPLAY(display) && XdgOutputAreas::Of(display).AreaOf(monitor, &geometry))
    return geometry;
  gdk_monitor_get_geometry(monitor, &geometry);
  return geometry;
}

GdkMonitor* MonitorAtPoint(Point p) {
  for (GdkMonitor* monitor : Monitors()) {
    const GdkRectangle area = MonitorGeometry(monitor);
    if (p.x >= area.x && p.x < area.x + area.width && p.y >= area.y && p.y < area.y + area.height)
      return monitor;
  }
  return nullptr;
}

}  // namespace forms::gtk
