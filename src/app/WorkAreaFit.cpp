/*
 * Shifts both edges of an axis by one offset, so the size stays.
 */
#include "app/WorkAreaFit.h"

#include <algorithm>

forms::Rect MovedUpLeftInto(const forms::Rect& window, const forms::Rect& workArea) {
  // Right edge 1100 against 1000 gives -100; 900 gives 0.
  const int dx = std::min(0, workArea.right - window.right);
  const int dy = std::min(0, workArea.bottom - window.bottom);
  return {window.left + dx, window.top + dy, window.right + dx, window.bottom + dy};
}
