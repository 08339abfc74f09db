#include "imaging/Outline.h"

#include <algorithm>

namespace imaging {
namespace {

struct Span {
  int32_t left;
  int32_t right;
  friend bool operator==(const Span&, const Span&) = default;
};

// Maximal runs of non-transparent pixels in one row, left to right.
std::vector<Span> OpaqueSpans(const IndexedImage& image, int y, Rgb transparent) {
  std::vector<Span> spans;
  int x = 0;
  while (x < image.width()) {
    while (x < image.width() && image.ColourAt(x, y) == transparent) ++x;
    if (x == image.width()) break;
    const int start = x;
    while (x < image.width() && image.ColourAt(x, y) != transparent) ++x;
    spans.push_back({start, x});
  }
  return spans;
}

}  // namespace

std::vector<Rect> ComputeOutline(const IndexedImage& image, Rgb transparent) {
  std::vector<Rect> rects;
  std::vector<Span> bandSpans;
  int bandTop = 0;
  // Closes the band that covers rows bandTop to bottom - 1.  Rows without spans close a band and
  // open none, so two equal rows with a gap between them stay separate bands.
  auto flush = [&](int bottom) {
    for (const Span& s : bandSpans) rects.push_back({s.left, bandTop, s.right, bottom});
    bandSpans.clear();
  };
  for (int y = 0; y < image.height(); ++y) {
    std::vector<Span> spans = OpaqueSpans(image, y, transparent);
    if (spans == bandSpans && !spans.empty()) continue;  // the band grows by this row
    flush(y);
    bandSpans = std::move(spans);
    bandTop = y;
  }
  flush(image.height());
  return rects;
}

Rect BoundingBox(std::span<const Rect> rects) {
  if (rects.empty()) return {};
  Rect box = rects.front();
  for (const Rect& r : rects) {
    box.left = std::min(box.left, r.left);
    box.top = std::min(box.top, r.top);
    box.right = std::max(box.right, r.right);
    box.bottom = std::max(box.bottom, r.bottom);
  }
  return box;
}

int64_t CoveredArea(std::span<const Rect> rects) {
  int64_t area = 0;
  for (const Rect& r : rects) {
    // In 64 bits before subtracting: a decoded rectangle may span the whole 32-bit range.
    const int64_t width = static_cast<int64_t>(r.right) - r.left;
    const int64_t height = static_cast<int64_t>(r.bottom) - r.top;
    area += width * height;
  }
  return area;
}

}  // namespace imaging
