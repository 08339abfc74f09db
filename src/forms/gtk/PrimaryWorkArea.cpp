#include "forms/gtk/PrimaryWorkArea.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <string>

#include "forms/gtk/DeviceScale.h"
#include "forms/gtk/Display.h"
#include "forms/gtk/GtkHandles.h"
#include "forms/gtk/MonitorGeometry.h"

namespace forms::gtk {

namespace {

// A window's CARDINAL list property; empty when it has none.
std::vector<long> Cardinals(::Display* x, ::Window window, Atom property, long most) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(x, window, property, 0, most, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) != Success)
    return {};
  const UniqueXData owned(data);
  if (type != XA_CARDINAL || format != 32 || !data) return {};
  const long* values = reinterpret_cast<const long*>(data);  // Xlib hands 32-bit items as longs
  return std::vector<long>(values, values + count);
}

std::vector<::Window> Windows(::Display* x, ::Window root, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(x, root, property, 0, 4096, False, XA_WINDOW, &type, &format, &count,
                         &after, &data) != Success)
    return {};
  const UniqueXData owned(data);
  if (type != XA_WINDOW || format != 32 || !data) return {};
  const long* values = reinterpret_cast<const long*>(data);
  return std::vector<::Window>(values, values + count);
}

// The struts of the windows the window manager lists (docks among them), each read with the
// X errors of a window that went meanwhile kept away.
std::vector<Strut> DockStruts(GdkDisplay* display) {
  ::Display* x = GDK_DISPLAY_XDISPLAY(display);
  const ::Window root = DefaultRootWindow(x);
  const Atom partial = gdk_x11_get_xatom_by_name_for_display(display, "_NET_WM_STRUT_PARTIAL");
  const Atom whole = gdk_x11_get_xatom_by_name_for_display(display, "_NET_WM_STRUT");
  std::vector<Strut> struts;
  gdk_x11_display_error_trap_push(display);
  for (::Window window :
       Windows(x, root, gdk_x11_get_xatom_by_name_for_display(display, "_NET_CLIENT_LIST"))) {
    std::vector<long> v = Cardinals(x, window, partial, 12);
    Strut s;
    if (v.size() == 12) {
      s = Strut{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]};
    } else if (v = Cardinals(x, window, whole, 4); v.size() == 4) {
      // The older form reserves along the whole of each edge.
      const long most = 1L << 30;
      s = Strut{v[0], v[1], v[2], v[3], 0, most, 0, most, 0, most, 0, most};
    } else {
      continue;
    }
    struts.push_back(s);
  }
  gdk_x11_display_error_trap_pop_ignored(display);
  return struts;
}

// Whether the window manager publishes a work area per monitor for the current workspace.
bool PublishesWorkAreasPerMonitor(GdkDisplay* display) {
  ::Display* x = GDK_DISPLAY_XDISPLAY(display);
  const ::Window root = DefaultRootWindow(x);
  const std::vector<long> desktop = Cardinals(
      x, root, gdk_x11_get_xatom_by_name_for_display(display, "_NET_CURRENT_DESKTOP"), 1);
  const std::string name = "_GTK_WORKAREAS_D" + std::to_string(desktop.empty() ? 0 : desktop[0]);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(x, root, gdk_x11_get_xatom_by_name_for_display(display, name.c_str()), 0,
                         0, False, AnyPropertyType, &type, &format, &count, &after, &data) !=
      Success)
    return false;
  const UniqueXData owned(data);
  return type != None;
}

bool Overlap(long from, long to, long otherFrom, long otherTo) {
  return from < otherTo && otherFrom < to;
}

}  // namespace

Rect MonitorLessStruts(const Rect& m, Point screen, const std::vector<Strut>& struts) {
  Rect work = m;
  for (const Strut& s : struts) {
    // Each reservation is a band along one edge of the screen; it is the monitor's where it
    // covers part of it.
    if (s.bottom > 0 && Overlap(s.bottomStartX, s.bottomEndX + 1, m.left, m.right) &&
        Overlap(screen.y - s.bottom, screen.y, m.top, m.bottom))
      work.bottom = std::min(work.bottom, static_cast<int>(screen.y - s.bottom));
    if (s.top > 0 && Overlap(s.topStartX, s.topEndX + 1, m.left, m.right) &&
        Overlap(0, s.top, m.top, m.bottom))
      work.top = std::max(work.top, static_cast<int>(s.top));
    if (s.left > 0 && Overlap(s.leftStartY, s.leftEndY + 1, m.top, m.bottom) &&
        Overlap(0, s.left, m.left, m.right))
      work.left = std::max(work.left, static_cast<int>(s.left));
    if (s.right > 0 && Overlap(s.rightStartY, s.rightEndY + 1, m.top, m.bottom) &&
        Overlap(screen.x - s.right, screen.x, m.left, m.right))
      work.right = std::min(work.right, static_cast<int>(screen.x - s.right));
  }
  if (work.right <= work.left || work.bottom <= work.top) return m;  // nothing sensible left
  return work;
}

GdkRectangle PrimaryWorkArea() {
  GdkRectangle work{0, 0, 0, 0};
  GdkMonitor* monitor = PrimaryMonitor();
  if (!monitor) return work;
  GdkDisplay* display = gdk_monitor_get_display(monitor);
  // A Wayland compositor tells no client of its panels: GDK's work area there is the output's
  // rectangle as GDK has it, whose place can be wrong (MonitorGeometry).
  if (!GDK_IS_X11_DISPLAY(display)) return MonitorGeometry(monitor);
  gdk_monitor_get_workarea(monitor, &work);
  // One monitor: the screen's work area is its own.  Per-monitor areas: GDK reads them.
  if (!GDK_IS_X11_DISPLAY(display) || gdk_display_get_n_monitors(display) < 2 ||
      PublishesWorkAreasPerMonitor(display))
    return work;
  GdkRectangle geometry{};
  gdk_monitor_get_geometry(monitor, &geometry);
  const int scale = std::max(gdk_monitor_get_scale_factor(monitor), 1);
  ::Display* x = GDK_DISPLAY_XDISPLAY(display);
  const Point screen{WidthOfScreen(DefaultScreenOfDisplay(x)),
                     HeightOfScreen(DefaultScreenOfDisplay(x))};
  const Rect device = ToDevicePixels(
      Rect::FromSize(geometry.x, geometry.y, geometry.width, geometry.height), scale);
  const Rect less = MonitorLessStruts(device, screen, DockStruts(display));
  return GdkRectangle{less.left / scale, less.top / scale, less.Width() / scale,
                      less.Height() / scale};
}

}  // namespace forms::gtk
