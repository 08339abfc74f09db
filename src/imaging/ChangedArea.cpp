#include "imaging/ChangedArea.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace imaging {

namespace {

bool Complete(const PixelRows& p) {
  if (p.width < 0 || p.height < 0 || p.stride < p.width) return false;
  if (p.height == 0) return true;
  return p.words.size() >= static_cast<size_t>(p.height - 1) * static_cast<size_t>(p.stride) +
                               static_cast<size_t>(p.width);
}

// Whether the columns [left, right) of a run meet or overlap those of a rectangle.
bool ColumnsMeet(const Rect& r, int32_t left, int32_t right) {
  return left <= r.right && r.left <= right;
}

Rect Union(const Rect& a, const Rect& b) {
  return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

// Takes into `run` each of the rectangles whose columns meet its own, and out of `rects`.
void JoinMeeting(std::vector<Rect>& rects, Rect& run) {
  for (auto it = rects.begin(); it != rects.end();) {
    if (ColumnsMeet(*it, run.left, run.right)) {
      run = Union(run, *it);
      it = rects.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

std::vector<Rect> ChangedArea(const PixelRows& before, const PixelRows& after) {
  if (!Complete(before) || !Complete(after) || before.width != after.width ||
      before.height != after.height)
    return {Rect{0, 0, after.width, after.height}};
  std::vector<Rect> done;
  std::vector<Rect> open;  // those reaching down to the row before this one
  std::vector<Rect> next;  // those reaching down to this row
  for (int y = 0; y < after.height; ++y) {
    const uint32_t* a = before.words.data() + static_cast<size_t>(y) * before.stride;
    const uint32_t* b = after.words.data() + static_cast<size_t>(y) * after.stride;
    next.clear();
    for (int x = 0; x < after.width;) {
      if (a[x] == b[x]) {
        ++x;
        continue;
      }
      const int32_t left = x;
      while (x < after.width && a[x] != b[x]) ++x;
      Rect run{left, y, x, y + 1};
      // Joined with every rectangle above whose columns meet it, and with those of this row that
      // such a join has made to meet it.
      JoinMeeting(open, run);
      JoinMeeting(next, run);
      next.push_back(run);
    }
    // What no run of this row continued is complete.
    done.insert(done.end(), open.begin(), open.end());
    open.swap(next);
  }
  done.insert(done.end(), open.begin(), open.end());
  return done;
}

std::vector<Rect> AtMost(std::vector<Rect> rects, size_t most) {
  const auto area = [](const Rect& r) {
    return static_cast<int64_t>(r.right - r.left) * (r.bottom - r.top);
  };
  most = std::max<size_t>(most, 1);
  while (rects.size() > most) {
    size_t first = 0, second = 1;
    int64_t leastAdded = INT64_MAX;
    for (size_t i = 0; i < rects.size(); ++i) {
      for (size_t j = i + 1; j < rects.size(); ++j) {
        const int64_t added = area(Union(rects[i], rects[j])) - area(rects[i]) - area(rects[j]);
        if (added < leastAdded) {
          leastAdded = added;
          first = i;
          second = j;
        }
      }
    }
    rects[first] = Union(rects[first], rects[second]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(second));
  }
  return rects;
}

}  // namespace imaging
