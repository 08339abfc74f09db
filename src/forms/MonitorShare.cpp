/*
 * Adds up the window's overlap with each monitor and compares the sum with half the window's area.
 */
#include "forms/MonitorShare.h"

#include <algorithm>

namespace forms {

bool ShowsMostOf(const Rect& window, const std::vector<Rect>& monitors) {
  const long long whole = static_cast<long long>(window.Width()) * window.Height();
  if (whole <= 0) return false;
  long long shown = 0;
  for (const Rect& m : monitors) {
    const int width = std::min(window.right, m.right) - std::max(window.left, m.left);
    const int height = std::min(window.bottom, m.bottom) - std::max(window.top, m.top);
    if (width > 0 && height > 0) shown += static_cast<long long>(width) * height;
  }
  // Exactly half is enough: a 400 by 300 window needs 60000 of its 120000 pixels.
  return 2 * shown >= whole;
}

}  // namespace forms
