// Keeping a placed window on the desktop.
#pragma once

#include "forms/Types.h"

// The window moved up and left just enough that its right and bottom edges lie inside the work
// area; a window already inside keeps its place.  Nothing pushes it right or down: a window
// larger than the area keeps its bottom-right corner there.
forms::Rect MovedUpLeftInto(const forms::Rect& window, const forms::Rect& workArea);
