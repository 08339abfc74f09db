/*
 * Builds the status line and the text that repaints it in place. StatusPainter keeps only the last
 * line's length, so its strings have to be written in the order they are made.
 */
#include "esplay/status_line.h"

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

std::string StatusPainter::Paint(const std::string& line) {
  std::string text = "\r" + line;
  // After a line of 30 characters, one of 28 gets two blanks.
  if (line.size() < shown_) text += std::string(shown_ - line.size(), ' ');
  shown_ = line.size();
  return text;
}

std::string StatusPainter::Erase() {
  if (shown_ == 0) return "";
  // The two extra characters are the carriage returns at either end.
  std::string text(shown_ + 2, ' ');
  text.front() = text.back() = '\r';
  shown_ = 0;
  return text;
}

}  // namespace esplay
