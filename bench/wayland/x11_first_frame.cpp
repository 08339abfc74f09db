// Start-up of the native program under X11 to the tree's first frame on the screen: the clock
// starts right before the exec and stops when the screen shows one of the tree's frames at
// LEFT,TOP, where the window manager has put the tree before.  A mapped window is not enough: its
// pixels come with the first paint after the map.  The screen is read each time the X server
// reports that something was drawn on it (the Damage extension on the root window), so that
// the benchmark adds no load of its own while the program starts and misses no frame.
//
//   x11_first_frame PROGRAM LEFT TOP      prints the milliseconds
//
// Run on the display of scripts/with-testenv --window-manager.  Each start first waits until no
// tree shows at the place (the last one has gone), and ends the program afterwards.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "child_program.h"
#include "timed_start.h"
#include "tree_look.h"
#include "x11_screen.h"

namespace {

using bench::kTreeHeight;
using bench::kTreeWidth;

class Screen {
 public:
  Screen() : display_(XOpenDisplay(nullptr)) {
    if (!display_) throw std::runtime_error("no X display");
    int error = 0;
    if (!XDamageQueryExtension(display_, &damageEvent_, &error))
      throw std::runtime_error("the X server has no Damage extension");
    damage_ = XDamageCreate(display_, DefaultRootWindow(display_), XDamageReportNonEmpty);
  }
  ~Screen() {
    XDamageDestroy(display_, damage_);
    XCloseDisplay(display_);
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Waits up to the milliseconds given for the X server to draw anything on the screen; true
  // if it did.  What it drew is taken off the damage, so that the next drawing is reported again.
  bool WaitForDrawing(int timeoutMs) {
    if (!XPending(display_)) {
      pollfd readable{ConnectionNumber(display_), POLLIN, 0};
      if (poll(&readable, 1, timeoutMs) <= 0) return false;
    }
    bool drawn = false;
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
      drawn = drawn || event.type == damageEvent_ + XDamageNotify;
    }
    if (drawn) XDamageSubtract(display_, damage_, None, None);
    return drawn;
  }

  std::vector<std::uint8_t> Tree(int left, int top) {
    return bench::ScreenPixels(display_, left, top, kTreeWidth, kTreeHeight);
  }

 private:
  Display* display_;
  int damageEvent_ = 0;
  Damage damage_ = 0;
};

int FirstFrame(const std::string& program, int left, int top) {
  const bench::TreeLook look;
  Screen screen;
  bench::WaitUntilGone([&] { return look.FrameIn(screen.Tree(left, top)) >= 0; },
                       [&] { screen.WaitForDrawing(100); });
  while (screen.WaitForDrawing(0)) {
  }
  // A frame drawn in parts shows only with its last part: the screen is read again at each.
  std::printf("%.2f\n", bench::MsUntilShown(program, {}, [&] {
                return screen.WaitForDrawing(100) && look.FrameIn(screen.Tree(left, top)) >= 0;
              }));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: x11_first_frame PROGRAM LEFT TOP\n");
    return 2;
  }
  try {
    return FirstFrame(argv[1], std::atoi(argv[2]), std::atoi(argv[3]));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "x11_first_frame: %s\n", e.what());
    return 1;
  }
}
