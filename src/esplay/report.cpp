#include "esplay/report.h"

#include <cstdio>

namespace esplay {

std::string FormatDuration(int32_t ms) {
  if (ms < 0) return "?:??";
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

std::string TrackLine(const std::string& file, int32_t durationMs,
                      const elsounds::TElPlayer::StreamInfo& info, int round, int rounds) {
  std::string line = file + "  " + FormatDuration(durationMs) + "  " + std::to_string(info.rate) +
                     " Hz  " +
                     (info.channels == 1 ? "mono" : std::to_string(info.channels) + " ch");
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
  const char* layer = info.layer >= 1 && info.layer <= 3 ? kLayers[info.layer] : kLayers[0];
  std::string line = "MPEG " + version + " layer " + layer + ", " + std::to_string(info.rate) +
                     " Hz, " + std::to_string(info.channels) +
                     (info.channels == 1 ? " channel" : " channels");
  if (info.mode >= 0 && info.mode <= 3) line += std::string(" (") + kChannelModes[info.mode] + ")";
  return line + ", " + std::to_string(info.bitrate) + " kbit/s";
}

std::string FailureText(const std::string& message, const std::string& reason) {
  return reason.empty() ? message : message + " (" + reason + ")";
}

}  // namespace esplay
