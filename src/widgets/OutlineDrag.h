// The arithmetic of dragging a window as an outline rectangle, apart from any platform so that a
// table of pointer positions can pin it down.
#pragma once

#include <optional>

#include "forms/Types.h"

namespace widgets {

struct OutlineDragStart {
  forms::Point pressScreen;  // where the button went down, on the screen
  forms::Point pressWindow;  // the same point in window coordinates
  forms::Point windowSize;
  int tolerance = 5;  // pixels the pointer may travel either way before the drag begins
};

// The outline rectangle (screen coordinates) for a pointer position during the drag, placed so
// that the pointer keeps its offset from the window's top-left corner; nothing while the pointer
// is within the tolerance of the press in both directions.
std::optional<forms::Rect> OutlineAt(const OutlineDragStart& start, forms::Point pointer);

}  // namespace widgets
