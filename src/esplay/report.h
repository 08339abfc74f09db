// What esplay prints: the engine line (or, asked for versions, the engine's version), a line per
// track, the progress line, the stream information asked for with a key, and what failed.
#pragma once

#include <cstdint>
#include <string>

#include "player/ElSounds.h"

namespace esplay {

// "3:07" or "1:02:03"; "?:??" when unknown (negative).
std::string FormatDuration(int32_t ms);

std::string EngineLine(const std::string& name, const std::string& extensions);
// --version's line for the engine: "engine: NAME VERSION".
std::string EngineVersionLine(const std::string& name, const std::string& version);
std::string TrackLine(const std::string& file, int32_t durationMs,
                      const elsounds::TElPlayer::StreamInfo& info, int round, int rounds);
std::string ProgressLine(int32_t positionMs, int32_t durationMs);
// "MPEG 1 layer III, 44100 Hz, 2 channels (joint stereo), 128 kbit/s".
std::string StreamInfoLine(const elsounds::TElPlayer::StreamInfo& info);
// A failure's message, and the engine's reason where it gave one ("" where not): "Output device
// failure (connecting to the sound server: Connection refused)".
std::string FailureText(const std::string& message, const std::string& reason);

}  // namespace esplay
