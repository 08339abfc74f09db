// The pointer moved as a hand moves it: in small steps a few milliseconds apart, so that the
// program sees it pass over what lies between (xdo::MoveTo jumps there in one event).
#pragma once

#include <chrono>

#include "harness/xdo.h"

namespace e2e::xdo {

// From `from` (where the pointer is put first) to `to` in `steps` equal steps, `pause` apart.
void Glide(Point from, Point to, int steps = 20,
           std::chrono::milliseconds pause = std::chrono::milliseconds(20));

}  // namespace e2e::xdo
