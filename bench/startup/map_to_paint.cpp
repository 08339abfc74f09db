// The time from a native X11 program's window mapped to its first pixels on the screen, for the
// tree against a bare GTK 3 window: the clock starts at the MapNotify of the top-level window with
// the expected title and stops when the screen inside that window shows its first paint, read
// from the root window every 0.2 ms from the map on (resolution about 0.3 ms). The tree's
// first paint is one of its four frames inside its outline; a bare window's is its background,
// one colour over the whole window other than the desktop's.
//
//   map_to_paint RUNS PROGRAM TITLE BASELINE BASELINE_TITLE
//
// One uncounted start of each, then RUNS starts of each in turns; prints every start, the
// medians and the ratio of the medians. PROGRAM is the tree (its frames are looked for),
// BASELINE the plain window. Run it on a display without a window manager (scripts/with-testenv),
// where a top-level window is mapped by the program itself, where it asked to be.
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "child_program.h"
#include "tree_look.h"
#include "x11_screen.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Box {
  int left = 0, top = 0, width = 0, height = 0;
};

bool OneColourOtherThan(const std::vector<std::uint8_t>& rgb, const std::uint8_t* before) {
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    if (rgb[i] != rgb[0] || rgb[i + 1] != rgb[1] || rgb[i + 2] != rgb[2]) return false;
  }
  return !rgb.empty() && !std::equal(rgb.begin(), rgb.begin() + 3, before);
}

class FirstPaint {
 public:
  FirstPaint() : display_(XOpenDisplay(nullptr)) {
    if (!display_) throw std::runtime_error("no X display");
  }
  ~FirstPaint() { XCloseDisplay(display_); }

  // Milliseconds from the map of the program's window to its first paint on the screen.
  double Time(const std::string& program, const std::string& title, bool tree) {
    const Window root = DefaultRootWindow(display_);
    XSelectInput(display_, root, SubstructureNotifyMask);
    XSync(display_, True);
    bench::ChildProgram child(program, {});
    Clock::time_point mapped{};
    Box box;
    // The desktop's colour, in the screen's top-left corner, where no window stands.
    std::uint8_t before[3];
    const std::vector<std::uint8_t> desktop = bench::ScreenPixels(display_, 0, 0, 1, 1);
    std::copy(desktop.begin(), desktop.end(), before);
    double ms = -1;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
    while (ms < 0) {
      if (Clock::now() > deadline || !child.Running())
        throw std::runtime_error(program + (mapped == Clock::time_point{}
                                                ? " mapped no window in time"
                                                : " showed no first paint in time"));
      if (mapped != Clock::time_point{}) {
        // Mapped: the screen is read every fifth of a millisecond until the paint shows, a few
        // milliseconds of reads that the X server answers between the program's requests.
        // The clock stops when the screen that showed the paint has been read, not once the
        // reading has been judged.
        const std::vector<std::uint8_t> rgb =
            bench::ScreenPixels(display_, box.left, box.top, box.width, box.height);
        const Clock::time_point read = Clock::now();
        const bool painted = tree ? look_.FrameIn(rgb) >= 0 : OneColourOtherThan(rgb, before);
        if (!painted) usleep(200);
        if (painted) ms = std::chrono::duration<double, std::milli>(read - mapped).count();
        continue;
      }
      if (!XPending(display_)) {
        pollfd readable{ConnectionNumber(display_), POLLIN, 0};
        poll(&readable, 1, 100);
        continue;
      }
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type != MapNotify || bench::WindowTitle(display_, event.xmap.window) != title) continue;
      mapped = Clock::now();
      XWindowAttributes attributes{};
      XGetWindowAttributes(display_, event.xmap.window, &attributes);
      Window inner = 0;
      XTranslateCoordinates(display_, event.xmap.window, root, 0, 0, &box.left, &box.top, &inner);
      box.width = attributes.width;
      box.height = attributes.height;
    }
    XSelectInput(display_, root, NoEventMask);
    XSync(display_, True);
    return ms;
  }

 private:
  Display* display_;
  bench::TreeLook look_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: map_to_paint RUNS PROGRAM TITLE BASELINE BASELINE_TITLE\n");
    return 2;
  }
  try {
    FirstPaint paint;
    const int runs = std::max(1, std::atoi(argv[1]));
    paint.Time(argv[2], argv[3], true);
    paint.Time(argv[4], argv[5], false);
    std::vector<double> program, baseline;
    for (int i = 0; i < runs; ++i) {
      program.push_back(paint.Time(argv[2], argv[3], true));
      baseline.push_back(paint.Time(argv[4], argv[5], false));
      std::printf("  start %2d: tree %6.2f ms   bare window %6.2f ms\n", i + 1, program.back(),
                  baseline.back());
    }
    std::printf("tree, map to first paint: median %.2f ms over %d starts\n", bench::Median(program), runs);
    std::printf("bare window, map to first paint: median %.2f ms over %d starts\n",
                bench::Median(baseline), runs);
    std::printf("ratio %.2f\n", bench::Median(program) / bench::Median(baseline));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "map_to_paint: %s\n", e.what());
    return 1;
  }
  return 0;
}
