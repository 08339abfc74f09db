/*
 * Builds the status line's text and times its refresh; the painter only returns strings, so its
 * width record matches the terminal only if each is written, in order.
 */
#include "esplay/status_line.h"

#include <algorithm>

#include "esplay/report.h"

namespace esplay {

std::string StatusLine(const PlayState& state) {
  std::string line = "  " + FormatDuration(state.positionMs) + " / " +
                     FormatDuration(state.lengthMs) + (state.paused ? "  paused " : "  playing");
  if (state.volumePercent)
    line += "  volume " + std::to_string(*state.volumePercent) + "%";
  else
    line += "  volume fixed";
  return line;
}

std::chrono::milliseconds UntilNextLook(const PlayState& state) {
  using std::chrono::milliseconds;
  const int32_t position = std::max<int32_t>(state.positionMs, 0);
  // Tested before the pause, so a track paused in its last 1.2 seconds still gets the 200 ms look.
  if (state.lengthMs >= 0 && state.lengthMs - position < kNearTheEnd.count()) return kEndLook;
  if (state.paused) return kLongestLook;  // the line stands still until a key
  // A little past the change, so that the position read then shows the new second.
  constexpr int32_t kPastTheChange = 5;
  // At 12340 ms this gives 665 ms; at 12000 ms, 1005 is cut to 1000.
  return std::min(kLongestLook, milliseconds(1000 - position % 1000 + kPastTheChange));
}

std::string StatusPainter::Paint(const std::string& line) {
  std::string text = "\r" + line;
  if (line.size() < shown_) text += std::string(shown_ - line.size(), ' ');
  shown_ = line.size();
  return text;
}

std::string StatusPainter::Erase() {
  if (shown_ == 0) return "";
  // Two extra places hold the carriage returns, leaving exactly the shown width in blanks between.
  std::string text(shown_ + 2, ' ');
  text.front() = text.back() = '\r';
  shown_ = 0;
  return text;
}

}  // namespace esplay
