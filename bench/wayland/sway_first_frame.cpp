// Start-up of the native program on a Wayland desktop (sway) to the tree's first frame on the
// screen.  The clock starts right before the exec.
//
//   sway_first_frame trace PROGRAM LEFT TOP   prints "COMMITTED SHOWN" in milliseconds: when the
//       program committed its first frame of the tree, and when the compositor had drawn the
//       output frame that shows it (its answer to that commit's frame callback, stamped with
//       its own clock in whole milliseconds), both read from the program's protocol trace; then
//       checks with a screenshot that the tree's pixels are at LEFT,TOP
//   sway_first_frame grim PROGRAM LEFT TOP    prints the milliseconds until a screenshot (grim,
//       taken one after the other) first shows the tree's pixels at LEFT,TOP
//   sway_first_frame shown LEFT TOP           exits 0 when the output shows the tree there now
//
// Run with WAYLAND_DISPLAY and XDG_RUNTIME_DIR naming the compositor's socket.  The program's
// DISPLAY is taken away, so that it can only run as a Wayland client.  Each start first waits
// until no tree shows at the place (the last one has gone), and ends the program afterwards.
#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "child_program.h"
#include "first_frame_trace.h"
#include "grim_shot.h"
#include "timed_start.h"
#include "tree_look.h"

namespace {

using bench::kTreeHeight;
using bench::kTreeWidth;

bool TreeShown(const bench::TreeLook& look, int left, int top) {
  const auto shot = bench::GrimShot(left, top, kTreeWidth, kTreeHeight);
  return shot && look.FrameIn(*shot) >= 0;
}

void WaitUntilGone(const bench::TreeLook& look, int left, int top) {
  bench::WaitUntilGone([&] { return TreeShown(look, left, top); }, [] { usleep(10000); });
}

// The program's trace as it comes through the pipe, handed on line by line.
class TraceReader {
 public:
  explicit TraceReader(int fd) : fd_(fd) {}
  ~TraceReader() { close(fd_); }
  TraceReader(const TraceReader&) = delete;
  TraceReader& operator=(const TraceReader&) = delete;

  // Waits up to the milliseconds given for more of the trace and passes its complete lines on;
  // false when none came or the program has closed it.
  bool Read(bench::FirstFrameTrace& frames, int timeoutMs) {
    pollfd readable{fd_, POLLIN, 0};
    if (poll(&readable, 1, timeoutMs) <= 0) return false;
    char chunk[16384];
    const ssize_t n = read(fd_, chunk, sizeof chunk);
    if (n <= 0) return false;
    pending_.append(chunk, static_cast<size_t>(n));
    for (size_t end; (end = pending_.find('\n')) != std::string::npos;) {
      frames.Line(std::string_view(pending_).substr(0, end));
      pending_.erase(0, end + 1);
    }
    return true;
  }

 private:
  const int fd_;
  std::string pending_;
};

bench::ChildProgram::Environment WaylandOnly(bool traced) {
  bench::ChildProgram::Environment environment;
  environment.unset = {"DISPLAY"};
  if (traced) environment.set = {{"WAYLAND_DEBUG", "client"}};
  return environment;
}

// The low 32 bits of CLOCK_REALTIME in microseconds, as libwayland stamps its trace lines.
std::uint32_t TraceClockUs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::uint32_t>(now.tv_sec * 1000000LL + now.tv_nsec / 1000);
}

int Trace(const std::string& program, int left, int top) {
  const bench::TreeLook look;
  WaitUntilGone(look, left, top);
  int trace[2];
  if (pipe2(trace, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for the trace");
  const std::uint32_t startUs = TraceClockUs();
  const double startMs = bench::MonotonicMs();
  bench::ChildProgram child(program, WaylandOnly(true), trace[1]);
  close(trace[1]);
  TraceReader reader(trace[0]);
  bench::FirstFrameTrace frames;
  while (!frames.ShownMs()) {
    const double remaining = bench::kStartDeadlineMs - (bench::MonotonicMs() - startMs);
    if (remaining <= 0 || !reader.Read(frames, static_cast<int>(remaining)))
      throw std::runtime_error("the program showed no tree within 30 s, or ended");
  }
  // The compositor's stamp is whole milliseconds of the same clock: the frame was drawn within
  // that millisecond, taken as its middle.
  const auto startWhole = static_cast<std::uint32_t>(std::floor(startMs));
  const double shown = static_cast<std::uint32_t>(*frames.ShownMs() - startWhole) + 0.5 -
                       (startMs - std::floor(startMs));
  const double committed = static_cast<std::uint32_t>(*frames.CommittedUs() - startUs) / 1e3;
  if (shown < 0 || shown > bench::kStartDeadlineMs)
    throw std::runtime_error("the compositor's frame times are not of CLOCK_MONOTONIC");
  if (!TreeShown(look, left, top))
    throw std::runtime_error("the compositor drew a frame, but the screen shows no tree at " +
                             std::to_string(left) + "," + std::to_string(top));
  // The program writes each request to the trace as it sends it: what it committed before the
  // screenshot is in the pipe now.
  while (reader.Read(frames, 0)) {
  }
  if (frames.FramesCommitted() != 1)
    throw std::runtime_error(
        "the program drew the tree again before the screenshot, which so tells nothing of its "
        "first frame");
  std::printf("%.2f %.2f\n", committed, shown);
  return 0;
}

int Grim(const std::string& program, int left, int top) {
  const bench::TreeLook look;
  WaitUntilGone(look, left, top);
  std::printf("%.2f\n", bench::MsUntilShown(program, WaylandOnly(false),
                                            [&] { return TreeShown(look, left, top); }));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  try {
    if ((mode == "trace" || mode == "grim") && argc == 5) {
      const int left = std::atoi(argv[3]), top = std::atoi(argv[4]);
      return mode == "trace" ? Trace(argv[2], left, top) : Grim(argv[2], left, top);
    }
    if (mode == "shown" && argc == 4)
      return TreeShown(bench::TreeLook(), std::atoi(argv[2]), std::atoi(argv[3])) ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sway_first_frame: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr,
               "usage: sway_first_frame trace|grim PROGRAM LEFT TOP\n"
               "       sway_first_frame shown LEFT TOP\n");
  return 2;
}
