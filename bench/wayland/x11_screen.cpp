/*
 * Turns what Xlib returns into plain strings and bytes, and takes medians. ScreenPixels fetches
 * the box in one request and passes each pixel through Channel once per colour mask, so its result
 * has one layout whatever the display's pixel format.
 */
#include "x11_screen.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <stdexcept>

namespace bench {

namespace {

// 8 bits of the colour under the mask, wherever in the pixel the mask lies.
std::uint8_t Channel(unsigned long pixel, unsigned long mask) {
  // A zero mask would keep the loop below from ending.
  if (!mask) return 0;
  int shift = 0;
  while (!(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  // Scales the field to 0..255: mask 0xF800 gives shift 11 and mask 31, so a field of 16 becomes
  // 131 and 31 becomes 255.
  return static_cast<std::uint8_t>(((pixel >> shift) & mask) * 255 / mask);
}

}  // namespace

std::string WindowTitle(Display* display, Window window) {
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  // The 256 counts 32-bit units, so at most 1024 bytes of title are read.
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 256,
                         False, utf8, &type, &format, &count, &after, &data) == Success &&
      data) {
    title.assign(reinterpret_cast<char*>(data), count);
  }
  if (data) XFree(data);
  return title;
}

std::vector<std::uint8_t> ScreenPixels(Display* display, int left, int top, int width,
                                       int height) {
  XImage* image =
      XGetImage(display, DefaultRootWindow(display), left, top, static_cast<unsigned>(width),
                static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) throw std::runtime_error("cannot read the screen");
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      rgb.push_back(Channel(pixel, image->red_mask));
      rgb.push_back(Channel(pixel, image->green_mask));
      rgb.push_back(Channel(pixel, image->blue_mask));
    }
  }
  XDestroyImage(image);
  return rgb;
}

// Needs at least one value. It sorts its own copy; 4, 1, 3, 2 gives 2.5, the mean of the middle
// two.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace bench
