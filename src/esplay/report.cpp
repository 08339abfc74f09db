/*
 * Builds the texts that esplay shows about the engine, a track, its progress, its tags and a
 * failure. The functions only return strings and leave printing to the caller, so none of them
 * ends its text with a newline. Track and progress lines share one way of writing a time,
 * including its form for an unknown length.
 */
#include "esplay/report.h"

#include <cstdio>

namespace esplay {

std::string FormatDuration(int32_t ms) {
  if (ms < 0) return "?:??";
  // Part seconds are dropped, so 59999 ms reads 0:59; 3725999 ms becomes 3725 s and reads 1:02:05.
  int32_t seconds = ms / 1000;
  char text[32];
  if (seconds >= 3600)
    std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
  else
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
  return text;
}

std::string EngineLine(const std::string& name, const std::string& extensions) {
  return "engine: " + name + " (" + extensions + ")";
}

std::string EngineVersionLine(const std::string& name, const std::string& version) {
  return "engine: " + name + " " + version;
}

std::string TrackName(const std::string& file, const TrackTags& tags) {
  // An artist without a title is not enough: the file name is shown then.
  if (tags.title.empty()) return file;
  return tags.artist.empty() ? tags.title : tags.artist + " - " + tags.title;
}

std::string TrackLine(const std::string& name, int32_t durationMs,
                      const elsounds::TElPlayer::StreamInfo& info, int round, int rounds) {
  std::string line = name + "  " + FormatDuration(durationMs) + "  " + std::to_string(info.rate) +
                     " Hz  " +
                     (info.channels == 1 ? "mono" : std::to_string(info.channels) + " ch");
  // The round is shown only when the file repeats, as in "[2/3]".
  if (rounds > 1) line += "  [" + std::to_string(round) + "/" + std::to_string(rounds) + "]";
  return line;
}

std::string ProgressLine(int32_t positionMs, int32_t durationMs) {
  return "  " + FormatDuration(positionMs) + " / " + FormatDuration(durationMs);
}

std::string StreamInfoLine(const elsounds::TElPlayer::StreamInfo& info) {
  static const char* const kLayers[] = {"?", "I", "II", "III"};
  static const char* const kChannelModes[] = {"stereo", "joint stereo", "dual channel", "mono"};
  const std::string version = info.version == 25 ? "2.5" : std::to_string(info.version);
  // Entry 0 stands in for a layer outside 1 to 3, which keeps the index inside the table.
  const char* layer = info.layer >= 1 && info.layer <= 3 ? kLayers[info.layer] : kLayers[0];
  std::string line = "MPEG " + version + " layer " + layer + ", " + std::to_string(info.rate) +
                     " Hz, " + std::to_string(info.channels) +
                     (info.channels == 1 ? " channel" : " channels");
  // A mode outside the table leaves the parentheses out altogether.
  if (info.mode >= 0 && info.mode <= 3) line += std::string(" (") + kChannelModes[info.mode] + ")";
  return line + ", " + std::to_string(info.bitrate) + " kbit/s";
}

std::string TagLines(const TrackTags& tags) {
  // Pointers spare copying the strings and stay valid because tags outlives this array; its order
  // is the order shown.
  const std::pair<const char*, const std::string*> fields[] = {
      {"Title", &tags.title}, {"Artist", &tags.artist}, {"Album", &tags.album},
      {"Track", &tags.track}, {"Year", &tags.year},     {"Genre", &tags.genre}};
  std::string lines;
  for (const auto& [label, value] : fields) {
    if (value->empty()) continue;
    // The break goes before each line but the first, so skipped empty tags leave no blank lines.
    if (!lines.empty()) lines += "\n";
    lines += std::string(label) + ": " + *value;
  }
  return lines.empty() ? "No tags" : lines;
}

std::string FailureText(const std::string& message, const std::string& reason) {
  // Without a reason the message stands alone, with no empty parentheses after it.
  return reason.empty() ? message : message + " (" + reason + ")";
}

}  // namespace esplay
