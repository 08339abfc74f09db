/*
 * Pure arithmetic on the press point and window size, keeping nothing between calls.
 */
#include "widgets/OutlineDrag.h"

#include <cstdlib>

namespace widgets {

std::optional<forms::Rect> OutlineAt(const OutlineDragStart& start, forms::Point pointer) {
  const int dx = std::abs(pointer.x - start.pressScreen.x);
  const int dy = std::abs(pointer.y - start.pressScreen.y);
  // The limit is inclusive: with tolerance 5, (5, 5) gives nothing and (6, 0) an outline.
  if (dx <= start.tolerance && dy <= start.tolerance) return std::nullopt;
  return forms::Rect::FromSize(pointer.x - start.pressWindow.x, pointer.y - start.pressWindow.y,
                               start.windowSize.x, start.windowSize.y);
}

}  // namespace widgets
