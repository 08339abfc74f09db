// Start-up time of a native X11 program to its visible window: the clock starts just before the
// fork and stops when the X server maps a top-level window with the expected title (heard as a
// MapNotify on the root window, so nothing polls).  Then the program is ended.
//
//   native_startbench RUNS PROGRAM TITLE [BASELINE BASELINE_TITLE]
//
// One uncounted start of each first, then RUNS starts of each in turns; prints the medians and,
// with a baseline, the ratio of the medians.  Run it on a display without a window manager
// (scripts/with-testenv), where a top-level window is mapped by the program itself.
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "x11_screen.h"

namespace {

double TimeOneStart(Display* display, const std::string& program, const std::string& title) {
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, True);
  const auto started = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  double ms = -1;
  while (ms < 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify && bench::WindowTitle(display, event.xmap.window) == title)
      ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
               .count();
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  XSelectInput(display, DefaultRootWindow(display), NoEventMask);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 6) {
    std::fprintf(stderr, "usage: native_startbench RUNS PROGRAM TITLE [BASELINE BASELINE_TITLE]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "native_startbench: no display\n");
    return 1;
  }
  const int runs = std::max(1, std::atoi(argv[1]));
  const bool withBaseline = argc == 6;
  TimeOneStart(display, argv[2], argv[3]);
  if (withBaseline) TimeOneStart(display, argv[4], argv[5]);
  std::vector<double> program, baseline;
  for (int i = 0; i < runs; ++i) {
    program.push_back(TimeOneStart(display, argv[2], argv[3]));
    if (withBaseline) baseline.push_back(TimeOneStart(display, argv[4], argv[5]));
  }
  std::printf("%s: median %.1f ms over %d starts\n", argv[2], bench::Median(program), runs);
  if (withBaseline) {
    std::printf("%s: median %.1f ms over %d starts\n", argv[4], bench::Median(baseline), runs);
    std::printf("ratio %.2f\n", bench::Median(program) / bench::Median(baseline));
  }
  XCloseDisplay(display);
  return 0;
}
