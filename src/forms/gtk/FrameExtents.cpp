/*
 * Finds the widths of the window manager's frame by two routes. Before the window is shown,
 * RequestFrameExtents reads the frame property straight from the X server and, if it is not there
 * yet, asks the window manager and polls until it appears or time runs out. Once the window is
 * configured, FrameInsetsNow works the same four widths out from GDK's geometry, with no request
 * and no wait.
 */
#include "forms/gtk/FrameExtents.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <algorithm>

#include "forms/gtk/GtkHandles.h"

namespace forms::gtk {

namespace {

// The window manager answers at once; this is only how long a stuck one may keep us.
constexpr int kAnswerWaitMs = 500;
constexpr int kPollMs = 2;

// The window manager counts device pixels, the program logical ones: a frame part of a logical
// pixel wide counts as a whole one, so that nothing of the frame is ever left off the screen.
int ToLogical(long device, int scale) {
  // At scale 2, 5 device pixels give (5 + 1) / 2 = 3 and 4 give 2.
  return static_cast<int>((device + scale - 1) / scale);
}

std::optional<FrameInsets> ReadFrameExtents(Display* x, Window window, Atom property, int scale) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(x, window, property, 0, 4, False, XA_CARDINAL, &type,
                                        &format, &count, &after, &data);
  // Owned before the checks, so that the early return frees it too.
  const UniqueXData value(data);
  if (status != Success || !value || format != 32 || count != 4) return std::nullopt;
  // Xlib hands format 32 items over as longs, even where a long has 64 bits.
  const auto* values = reinterpret_cast<const long*>(value.get());
  // The property's order is left, right, top, bottom, hence the crossed indexes.
  return FrameInsets{ToLogical(values[0], scale), ToLogical(values[2], scale),
                     ToLogical(values[1], scale), ToLogical(values[3], scale)};
}

}  // namespace

std::optional<FrameInsets> RequestFrameExtents(GtkWidget* widget) {
  GdkWindow* gdk = gtk_widget_get_window(widget);
  if (!gdk || !GDK_IS_X11_WINDOW(gdk)) return std::nullopt;
  GdkScreen* screen = gdk_window_get_screen(gdk);
  if (!gdk_x11_screen_supports_net_wm_hint(
          screen, gdk_atom_intern_static_string("_NET_REQUEST_FRAME_EXTENTS")))
    return std::nullopt;
  Display* x = GDK_WINDOW_XDISPLAY(gdk);
  const Window window = GDK_WINDOW_XID(gdk);
  const Atom property = XInternAtom(x, "_NET_FRAME_EXTENTS", False);
  const int scale = std::max(gdk_window_get_scale_factor(gdk), 1);
  if (auto known = ReadFrameExtents(x, window, property, scale)) return known;

  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = window;
  request.xclient.message_type = XInternAtom(x, "_NET_REQUEST_FRAME_EXTENTS", False);
  request.xclient.format = 32;
  XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &request);
  // Blocks the caller for up to 250 sleeps of 2 ms.
  for (int waited = 0; waited < kAnswerWaitMs; waited += kPollMs) {
    // Pushes the request out; the server's reply does not mean the window manager has acted, hence
    // the loop.
    XSync(x, False);
    if (auto answered = ReadFrameExtents(x, window, property, scale)) return answered;
    g_usleep(kPollMs * 1000);
  }
  return std::nullopt;
}

std::optional<FrameInsets> FrameInsetsNow(GtkWidget* window) {
  GdkWindow* gdk = gtk_widget_get_window(window);
  if (!gdk) return std::nullopt;
  GdkRectangle frame{};
  gdk_window_get_frame_extents(gdk, &frame);
  int x = 0, y = 0;
  gdk_window_get_origin(gdk, &x, &y);
  const int width = gdk_window_get_width(gdk), height = gdk_window_get_height(gdk);
  if (frame.width < width || frame.height < height) return std::nullopt;
  // With a frame at x 100, 210 wide, around a window at 105, 200 wide, left is 5 and right 310 -
  // 105 - 200 = 5.
  return FrameInsets{x - frame.x, y - frame.y, frame.x + frame.width - x - width,
                     frame.y + frame.height - y - height};
}

}  // namespace forms::gtk
