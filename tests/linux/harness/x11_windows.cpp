/*
 * Looks at an X display from outside the program under test and puts helper windows and settings
 * on it. X11Windows answers questions by walking the window tree and reading the properties that
 * clients and the window manager set, so its answers are snapshots that the next moment may
 * change. BottomPanel, SolidWindow and DesktopScaleSetting each open a connection of their own and
 * keep one window on it for as long as they live. Windows can vanish between two requests, so
 * lookups report that as an empty or zero result instead of failing.
 */
#include "harness/x11_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "harness/wait.h"

namespace linux_e2e {

namespace {

// A property of 32-bit items (Xlib hands them back as longs).
std::vector<unsigned long> LongProperty(Display* d, Window w, const char* name, Atom type) {
  // The result is empty when the window is gone or the property is absent, of another type or not
  // of 32-bit items; callers cannot tell these apart. The length limit counts 32-bit units, so at
  // most 1024 items are read.
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1024, False, type, &actualType,
                         &format, &count, &after, &data) == Success &&
      data && format == 32) {
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    values.assign(items, items + count);
  }
  if (data) XFree(data);
  return values;
}

// The UTF-8 _NET_WM_NAME wins, even when it is empty; WM_NAME is asked only when the first is
// absent. No value means the window has neither, which is different from an empty title.
std::optional<std::string> Title(Display* d, Window w) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<std::string> title;
  if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                         XInternAtom(d, "UTF8_STRING", False), &actualType, &format, &count, &after,
                         &data) == Success &&
      data && format == 8) {
    title = std::string(reinterpret_cast<char*>(data), count);
  }
  if (data) XFree(data);
  if (title) return title;
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    title = name;
    XFree(name);
  }
  return title;
}

// Searches the whole tree, not just the root's children, since a window manager may have put a
// window inside a frame. A parent is listed before its children, and a window that vanishes during
// the walk simply ends its branch.
template <typename Matches>
void Collect(Display* d, Window w, const Matches& matches, std::vector<unsigned long>& found) {
  if (matches(w)) found.push_back(w);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return;
  for (unsigned int i = 0; i < count; ++i) Collect(d, children[i], matches, found);
  if (children) XFree(children);
}

// A window that vanishes between two questions must not end the test with Xlib's default
// handler (which exits the process).
int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

// The window that holds a window: the root, or the frame a window manager put it in.
Window ParentOf(Display* display, Window window) {
  Window root = None, parent = None;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return None;
  if (children) XFree(children);
  return parent;
}

bool IsChildOfRoot(Display* display, Window window) {
  Window root = None, parent = None;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
    return false;
  // Without children the pointer may be null and the count is 0; the search then compares equal
  // ends and finds nothing.
  const bool found = std::find(children, children + count, window) != children + count;
  if (children) XFree(children);
  return found;
}

}  // namespace

X11Windows::X11Windows() : display_(XOpenDisplay(nullptr)) {
  if (!display_) throw std::runtime_error("cannot open the display");
  // Xlib keeps one error handler for the process, so this also covers the connections that the
  // other classes here open.
  XSetErrorHandler(&IgnoreErrors);
}

X11Windows::~X11Windows() {
  XCloseDisplay(display_);
}

std::vector<unsigned long> X11Windows::FindByTitle(const std::string& title) {
  std::vector<unsigned long> found;
  // A window without any title has no value and so equals no string, not even an empty one.
  Collect(
      display_, DefaultRootWindow(display_), [&](Window w) { return Title(display_, w) == title; },
      found);
  return found;
}

std::vector<unsigned long> X11Windows::FindViewableOfType(const std::string& type) {
  const Atom wanted = XInternAtom(display_, type.c_str(), False);
  std::vector<unsigned long> found;
  Collect(
      display_, DefaultRootWindow(display_),
      [&](Window w) {
        const std::vector<unsigned long> types =
            LongProperty(display_, w, "_NET_WM_WINDOW_TYPE", XA_ATOM);
        // A window may list several types in order of preference; a match at any place counts, but
        // only while the window is viewable.
        for (unsigned long t : types)
          if (t == wanted) return Viewable(w);
        return false;
      },
      found);
  return found;
}

// Viewable is more than mapped: every ancestor must be mapped too, so a window inside a hidden
// frame gives false. So does a window that is gone.
bool X11Windows::Viewable(unsigned long window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable;
}

XRect X11Windows::ScreenRect(unsigned long window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_, window, &attributes)) return {};
  int x = 0, y = 0;
  Window child = 0;
  // The attributes hold a position relative to the parent, which may be a frame, so the window's
  // own origin is translated to the root instead. A 300 by 200 window at (100, 50) on the screen
  // gives {100, 50, 400, 250}.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return XRect{x, y, x + attributes.width, y + attributes.height};
}

XRect X11Windows::OuterRect(unsigned long window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_, window, &attributes)) return {};
  const XRect inner = ScreenRect(window);
  // X counts a window's size and origin without its border, so the border is added on all four
  // sides: with a width of 2, {100, 50, 400, 250} becomes {98, 48, 402, 252}.
  const int border = attributes.border_width;
  return XRect{inner.left - border, inner.top - border, inner.right + border,
               inner.bottom + border};
}

// The rectangles are relative to the window's own origin, not the screen. An empty result means an
// empty region, or that the request failed.
std::vector<XRect> X11Windows::Shape(unsigned long window, ShapeKind kind) {
  int count = 0, ordering = 0;
  XRectangle* rects = XShapeGetRectangles(display_, window,
                                          kind == ShapeKind::Bounding ? ShapeBounding : ShapeInput,
                                          &count, &ordering);
  std::vector<XRect> shape;
  for (int i = 0; i < count; ++i)
    shape.push_back(
        XRect{rects[i].x, rects[i].y, rects[i].x + rects[i].width, rects[i].y + rects[i].height});
  if (rects) XFree(rects);
  return shape;
}

std::set<std::string> X11Windows::WmState(unsigned long window) {
  std::set<std::string> names;
  for (unsigned long atom : LongProperty(display_, window, "_NET_WM_STATE", XA_ATOM)) {
    // The name is null if the atom cannot be resolved. Xlib allocates the string, so it is copied
    // into the set before it is freed.
    if (char* name = XGetAtomName(display_, atom)) {
      names.insert(name);
      XFree(name);
    }
  }
  return names;
}

// The number is what the client wrote on its own window; a client that sets none gives no value.
std::optional<int> X11Windows::Pid(unsigned long window) {
  const std::vector<unsigned long> pid = LongProperty(display_, window, "_NET_WM_PID", XA_CARDINAL);
  if (pid.empty()) return std::nullopt;
  return static_cast<int>(pid[0]);
}

std::optional<unsigned long> X11Windows::Desktop(unsigned long window) {
  const std::vector<unsigned long> desktop =
      LongProperty(display_, window, "_NET_WM_DESKTOP", XA_CARDINAL);
  if (desktop.empty()) return std::nullopt;
  // Xlib sign-extends 32-bit items into a long, so the "all desktops" value 0xFFFFFFFF may arrive
  // with its upper half set as well; the mask makes it compare equal to the 32-bit number.
  return desktop[0] & 0xFFFFFFFFul;  // a 32-bit item, whatever the width of a long
}

std::optional<unsigned long> X11Windows::CurrentDesktop() {
  const std::vector<unsigned long> desktop =
      LongProperty(display_, DefaultRootWindow(display_), "_NET_CURRENT_DESKTOP", XA_CARDINAL);
  if (desktop.empty()) return std::nullopt;
  return desktop[0];
}

std::optional<XRect> X11Windows::WorkArea() {
  const std::vector<unsigned long> area =
      LongProperty(display_, DefaultRootWindow(display_), "_NET_WORKAREA", XA_CARDINAL);
  // The property holds x, y, width and height for each desktop in turn; only the first four are
  // used. The values 0, 24, 1024, 704 become the edges {0, 24, 1024, 728}.
  if (area.size() < 4) return std::nullopt;
  const int x = static_cast<int>(area[0]), y = static_cast<int>(area[1]);
  return XRect{x, y, x + static_cast<int>(area[2]), y + static_cast<int>(area[3])};
}

unsigned long X11Windows::TopLevelAt(int x, int y) {
  const Window root = DefaultRootWindow(display_);
  int unusedX = 0, unusedY = 0;
  Window child = 0;
  // Translating from the root to itself leaves the point as it is; the call is made for its last
  // output, the root's child at that point. That is the frame where a window manager has framed
  // the window, and 0 where there is no window.
  XTranslateCoordinates(display_, root, root, x, y, &unusedX, &unusedY, &child);
  return child;
}

unsigned long X11Windows::TopLevelOf(unsigned long window) {
  const Window root = DefaultRootWindow(display_);
  // Climbs until the parent is the root, so a framed window gives its frame, which can be compared
  // with the result of TopLevelAt. The root itself has no parent and is returned as it is; 0 means
  // a window on the way was gone.
  for (;;) {
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, window, &rootReturn, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    if (parent == root || parent == 0) return window;
    window = parent;
  }
}

unsigned long X11Windows::ActiveWindow() {
  const std::vector<unsigned long> active =
      LongProperty(display_, DefaultRootWindow(display_), "_NET_ACTIVE_WINDOW", XA_WINDOW);
  // The result is 0 both when nobody has set the property and when the window manager says that no
  // window is active.
  return active.empty() ? 0 : active[0];
}

bool X11Windows::WindowManagerRunning() {
  const std::vector<unsigned long> check =
      LongProperty(display_, DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  if (check.empty()) return false;
  // A window manager that died leaves its property behind; the window it names is gone then.
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display_, check[0], &attributes) != 0;
}

void X11Windows::ForgetEndedWindowManager() {
  const Window root = DefaultRootWindow(display_);
  for (const char* name : {"_NET_SUPPORTING_WM_CHECK", "_NET_WORKAREA"})
    XDeleteProperty(display_, root, XInternAtom(display_, name, False));
  // Waits until the server has carried out the deletions, so that a client on another connection
  // no longer sees the old values once this returns.
  XSync(display_, False);
}

bool X11Windows::WindowManagerTakesNewWindows() {
  const Atom wmState = XInternAtom(display_, "WM_STATE", False);
  // A window manager puts WM_STATE on a window it has taken over, so its presence shows that the
  // probe is managed. Reading an absent property succeeds as well, which is why the type is
  // checked too.
  auto taken = [&](Window probe) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool has = XGetWindowProperty(display_, probe, wmState, 0, 2, False, AnyPropertyType,
                                        &type, &format, &count, &after, &data) == Success &&
                     type != None;
    if (data) XFree(data);
    return has;
  };
  // A manager still starting up drops the requests that came before it was ready (openbox
  // discards them as it starts): a probe that is not taken in a while is replaced by a new one.
  return e2e::WaitUntil([&] {
    const Window probe =
        XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    XMapWindow(display_, probe);
    XSync(display_, False);
    // The inner wait gives one probe three seconds; the outer one repeats the round with new
    // probes until one is taken or its own time runs out.
    const bool managed = e2e::WaitUntil([&] { return taken(probe); }, std::chrono::seconds(3));
    // Asked while the probe still exists, because a destroyed window has no parent to ask for.
    const Window frame = managed ? ParentOf(display_, probe) : None;
    XDestroyWindow(display_, probe);
    XSync(display_, False);
    // The manager lets the probe go only once it has read of its end, and the probe's number is
    // free for the next client at once: a window a test makes right after (a backdrop), given
    // the same number, was taken for the probe and put back on the root, 1 by 1 pixel, where
    // the probe had stood.  Its frame goes when the manager has let the probe go.
    if (frame != None && frame != DefaultRootWindow(display_))
      e2e::WaitUntil([&] { return !IsChildOfRoot(display_, frame); });
    return managed;
  });
}

BottomPanel::BottomPanel(int height) : display_(XOpenDisplay(nullptr)) {
  if (!display_) throw std::runtime_error("cannot open the display");
  const int screen = DefaultScreen(display_);
  const int width = DisplayWidth(display_, screen), screenHeight = DisplayHeight(display_, screen);
  // The panel spans the screen's width at its lower edge: a height of 40 on a 1024 by 768 screen
  // puts it at y = 728.
  window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, screenHeight - height,
                                static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0,
                                0x404040);
  Atom dock = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DOCK", False);
  XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False), XA_ATOM,
                  32, PropModeReplace, reinterpret_cast<unsigned char*>(&dock), 1);
  // left, right, top, bottom, then the start and end of each along its edge.
  long strut[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1};
  XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_STRUT_PARTIAL", False),
                  XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(strut), 12);
  // The older form of the same property has just the first four values, for a window manager that
  // does not read the partial one. All the properties are set before the window is mapped, so they
  // are there when the manager first looks at it.
  XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(strut), 4);
  XMapWindow(display_, window_);
  // Sends the requests without waiting for their effect; the work area changes only when the
  // window manager has dealt with the panel.
  XFlush(display_);
}

BottomPanel::~BottomPanel() {
  XDestroyWindow(display_, window_);
  XCloseDisplay(display_);
}

SolidWindow::SolidWindow(Kind kind, const XRect& at, unsigned long rgb)
    : display_(XOpenDisplay(nullptr)) {
  if (!display_) throw std::runtime_error("cannot open the display");
  XSetWindowAttributes attributes{};
  attributes.background_pixel = rgb;  // the test display's visual is 24-bit true colour
  // A backdrop bypasses the window manager, which then neither frames nor moves it; an ordinary
  // window is left for it to manage.
  attributes.override_redirect = kind == Kind::Backdrop ? True : False;
  // A click that misses the program's windows ends here, not on the root window (where the
  // window manager would open its own menu).
  attributes.do_not_propagate_mask = ButtonPressMask | ButtonReleaseMask;
  window_ = XCreateWindow(display_, DefaultRootWindow(display_), at.left, at.top,
                          static_cast<unsigned>(at.right - at.left),
                          static_cast<unsigned>(at.bottom - at.top), 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWBackPixel | CWOverrideRedirect | CWDontPropagate,
                          &attributes);
  if (kind == Kind::Ordinary) {
    XSizeHints hints{};
    hints.flags = USPosition | USSize;  // the window manager places it where it asks to be
    hints.x = at.left;
    hints.y = at.top;
    hints.width = at.right - at.left;
    hints.height = at.bottom - at.top;
    XSetWMNormalHints(display_, window_, &hints);
  }
  XMapWindow(display_, window_);
  // A new window starts above its siblings, so the backdrop is put below the windows that are
  // already there.
  if (kind == Kind::Backdrop) XLowerWindow(display_, window_);
  XSync(display_, False);
}

SolidWindow::~SolidWindow() {
  XDestroyWindow(display_, window_);
  XCloseDisplay(display_);
}

DesktopScaleSetting::DesktopScaleSetting(int scale) : display_(XOpenDisplay(nullptr)) {
  if (!display_) throw std::runtime_error("cannot open the display");
  const Window root = DefaultRootWindow(display_);
  // A tiny window outside the screen that is never mapped: it only carries the settings property
  // and owns the selection.
  window_ = XCreateSimpleWindow(display_, root, -10, -10, 1, 1, 0, 0, 0);
  // The settings are written before the selection is taken, so a client that finds the owner finds
  // its settings as well.
  Set(scale);
  const Atom selection = XInternAtom(display_, "_XSETTINGS_S0", False);
  XSetSelectionOwner(display_, selection, window_, CurrentTime);
  // Clients that are already running learn of the new settings owner from this MANAGER message on
  // the root window; it names the selection and the window to read.
  XEvent manager{};
  manager.xclient.type = ClientMessage;
  manager.xclient.window = root;
  manager.xclient.message_type = XInternAtom(display_, "MANAGER", False);
  manager.xclient.format = 32;
  manager.xclient.data.l[0] = CurrentTime;
  manager.xclient.data.l[1] = static_cast<long>(selection);
  manager.xclient.data.l[2] = static_cast<long>(window_);
  XSendEvent(display_, root, False, StructureNotifyMask, &manager);
  XSync(display_, False);
}

DesktopScaleSetting::~DesktopScaleSetting() {
  XDestroyWindow(display_, window_);  // the selection has no owner then
  XCloseDisplay(display_);
}

// One integer setting in the machine's own byte order: the byte order, a serial, the count, then
// the setting's type, name (padded to four bytes), the serial of its last change and its value.
void DesktopScaleSetting::Set(int scale) {
  const std::string name = "Gdk/WindowScalingFactor";
  const uint16_t one = 1;
  std::vector<unsigned char> data{
      static_cast<unsigned char>(*reinterpret_cast<const unsigned char*>(&one) == 1 ? LSBFirst
                                                                                    : MSBFirst),
      0, 0, 0};
  auto append = [&](const void* bytes, size_t size) {
    const auto* from = static_cast<const unsigned char*>(bytes);
    data.insert(data.end(), from, from + size);
  };
  // The serial rises with each call, so a reader can tell a new value from one it has already
  // seen.
  const uint32_t serial = ++serial_, count = 1, value = static_cast<uint32_t>(scale);
  const uint16_t length = static_cast<uint16_t>(name.size());
  append(&serial, 4);
  append(&count, 4);
  data.push_back(0);  // an integer
  data.push_back(0);
  append(&length, 2);
  // The name starts at offset 16, so padding the whole buffer to a multiple of four also pads the
  // name: its 23 bytes end at 39, one zero makes 40, and with serial and value the data is 48
  // bytes long.
  append(name.data(), name.size());
  while (data.size() % 4) data.push_back(0);
  append(&serial, 4);
  append(&value, 4);
  const Atom settings = XInternAtom(display_, "_XSETTINGS_SETTINGS", False);
  // As 8-bit items the bytes reach readers unswapped, so they depend on the byte order mark at the
  // front. Replacing the property also notifies clients that watch this window.
  XChangeProperty(display_, window_, settings, settings, 8, PropModeReplace, data.data(),
                  static_cast<int>(data.size()));
  XSync(display_, False);
}

// The right and bottom edges lie outside: {0, 0, 10, 10} covers (9, 9) but not (10, 9). An empty
// list covers nothing.
bool Covers(const std::vector<XRect>& rects, int x, int y) {
  for (const XRect& r : rects)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

}  // namespace linux_e2e
