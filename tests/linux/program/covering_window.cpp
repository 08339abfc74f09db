/*
 * Puts a plain window on the screen over its own X connection, held as long as the object lives,
 * and leaves activation to xdotool.
 */
#include "covering_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdexcept>
#include <string>

#include "harness/process.h"

namespace linux_e2e {

CoveringWindow::CoveringWindow(const XRect& at) : display_(XOpenDisplay(nullptr)) {
  if (!display_) throw std::runtime_error("cannot open the display");
  XSetWindowAttributes attributes{};
  attributes.background_pixel = 0xff00ff;  // magenta on the 24-bit test display
  // The right and bottom edges are exclusive: 100 to 300 is 200 wide. X refuses a zero side.
  const auto width = static_cast<unsigned>(at.right - at.left);
  const auto height = static_cast<unsigned>(at.bottom - at.top);
  window_ = XCreateWindow(display_, DefaultRootWindow(display_), at.left, at.top, width, height, 0,
                          CopyFromParent, InputOutput, CopyFromParent, CWBackPixel, &attributes);
  XSizeHints hints{};
  // Marks the place as the user's choice, since window managers may otherwise pick their own.
  hints.flags = USPosition | USSize;
  hints.x = at.left;
  hints.y = at.top;
  hints.width = static_cast<int>(width);
  hints.height = static_cast<int>(height);
  XSetWMNormalHints(display_, window_, &hints);
  XStoreName(display_, window_, "covering window");
  XMapWindow(display_, window_);
  // Xlib buffers requests, and no event loop here would send them.
  XFlush(display_);
}

CoveringWindow::~CoveringWindow() {
  XDestroyWindow(display_, window_);
  XCloseDisplay(display_);
}

void CoveringWindow::Activate() const {
  e2e::Run({"xdotool", "windowactivate", std::to_string(window_)});
}

}  // namespace linux_e2e
