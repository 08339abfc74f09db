// Small pictures drawn as text for the imaging tests: '.' is white (index 0), 'w' the second
// white (index 11), 'X' dark green (index 9), 'R' red (index 3); the palette is the frames' own.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "imaging/IndexedImage.h"
#include "imaging/Outline.h"

namespace imaging {
// Readable failures: gtest prints rectangles as (left, top, right, bottom).
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
}  // namespace imaging

namespace imaging_test {

inline const std::vector<imaging::Rgb>& TreePalette() {
  static const std::vector<imaging::Rgb> palette = {
      {255, 255, 255}, {255, 255, 0}, {255, 0, 255}, {255, 0, 0},  {0, 255, 255}, {0, 255, 0},
      {0, 0, 255},     {0, 0, 0},     {0, 83, 230},  {1, 134, 15}, {36, 61, 17},  {255, 255, 255}};
  return palette;
}

inline imaging::IndexedImage Picture(const std::vector<std::string>& rows) {
  const int height = static_cast<int>(rows.size());
  const int width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  imaging::IndexedImage image(width, height, TreePalette());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
      image.set(x, y, c == 'X' ? 9 : c == 'R' ? 3 : c == 'w' ? 11 : 0);
    }
  }
  return image;
}

}  // namespace imaging_test
