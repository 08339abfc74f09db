// The line that shows, on a terminal, where the track is, whether it plays, and the volume; it
// is rewritten in place as its second changes, and at once after a key.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace esplay {

struct PlayState {
  int32_t positionMs = 0;
  int32_t lengthMs = -1;  // negative: unknown
  bool paused = false;
  std::optional<int> volumePercent;  // nothing: the output cannot set the volume
};

// "  0:12 / 3:07  playing  volume 95%"; "paused " in place of "playing", "volume fixed" where
// the output has no volume of its own.
std::string StatusLine(const PlayState& state);

// How long a loop that waits on a track playing in real time may sleep before it looks at the
// track again (a key that comes meanwhile ends the sleep): until the position reaches its next
// whole second, which the line shows, and at most kLongestLook; within kNearTheEnd of a known
// end, kEndLook, so that the end is seen, and the next file started, as soon as before. Each look
// wakes the process: these are the only wake-ups of its own while a track plays.
inline constexpr std::chrono::milliseconds kLongestLook{1000};
inline constexpr std::chrono::milliseconds kNearTheEnd{1200};
inline constexpr std::chrono::milliseconds kEndLook{200};
std::chrono::milliseconds UntilNextLook(const PlayState& state);

// What to write so that the line replaces the one shown before it, a shorter one included.
class StatusPainter {
 public:
  // Back to the line's start, the line, and blanks over what is left of the one before.
  std::string Paint(const std::string& line);
  // Blanks over the line shown, and back to its start, so that other text can take its place.
  std::string Erase();
  bool Showing() const { return shown_ > 0; }

 private:
  size_t shown_ = 0;
};

}  // namespace esplay
