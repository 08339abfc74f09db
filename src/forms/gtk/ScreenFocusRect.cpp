#include "forms/gtk/ScreenFocusRect.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include "forms/gtk/DeviceScale.h"
#include "forms/gtk/GtkHandles.h"

namespace forms::gtk {

void DrawFocusRectOnRoot(const Rect& logical) {
  if (logical.Width() <= 1 || logical.Height() <= 1) return;
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return;
  Display* x = gdk_x11_display_get_xdisplay(display);
  // The root window knows only device pixels: the outline of a window N times its logical size.
  const Rect r = ToDevicePixels(logical, ScreenScaleFactor());
  const Window root = DefaultRootWindow(x);
  XGCValues values{};
  values.function = GXxor;
  values.foreground = WhitePixel(x, DefaultScreen(x)) ^ BlackPixel(x, DefaultScreen(x));
  values.subwindow_mode = IncludeInferiors;  // over every window, as the system's outline is
  values.line_style = LineOnOffDash;
  values.dashes = 1;
  {
    const UniqueGc gc(
        x,
        XCreateGC(x, root, GCFunction | GCForeground | GCSubwindowMode | GCLineStyle | GCDashList,
                  &values));
    XDrawRectangle(x, root, gc.Get(), r.left, r.top, static_cast<unsigned>(r.Width() - 1),
                   static_cast<unsigned>(r.Height() - 1));
  }
  XFlush(x);
}

}  // namespace forms::gtk
