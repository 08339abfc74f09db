// What the start-up benchmarks read of an X display: a top-level window's title and the
// screen's pixels in a box, as red, green, blue bytes, top row first.  And the median they
// report.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

std::string WindowTitle(Display* display, Window window);  // its _NET_WM_NAME

// Throws std::runtime_error if the X server does not answer.
std::vector<std::uint8_t> ScreenPixels(Display* display, int left, int top, int width, int height);

double Median(std::vector<double> values);

}  // namespace bench
