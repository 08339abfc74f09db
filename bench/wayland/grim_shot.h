// A rectangle of the Wayland output as the compositor last drew it, taken with grim (through the
// compositor's screen-copy protocol) on the display that WAYLAND_DISPLAY and XDG_RUNTIME_DIR
// name.  grim waits for the compositor's next output frame, so a shot is at most one refresh old.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace bench {

// Red, green, blue bytes, top row first; nothing when grim failed or wrote no such picture.
std::optional<std::vector<std::uint8_t>> GrimShot(int left, int top, int width, int height);

}  // namespace bench
