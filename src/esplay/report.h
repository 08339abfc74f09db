// What esplay prints: the engine line (or, asked for versions, the engine's version), a line per
// track, and the progress line.
#pragma once

#include <cstdint>
#include <string>

#include "ElSounds.h"

namespace esplay {

// "3:07" or "1:02:03"; "?:??" when unknown (negative).
std::string FormatDuration(int32_t ms);

std::string EngineLine(const std::string& name, const std::string& extensions);
// --version's line for the engine: "engine: NAME VERSION".
std::string EngineVersionLine(const std::string& name, const std::string& version);
std::string TrackLine(const std::string& file, int32_t durationMs,
                      const elsounds::TElPlayer::StreamInfo& info, int round, int rounds);
std::string ProgressLine(int32_t positionMs, int32_t durationMs);

}  // namespace esplay
