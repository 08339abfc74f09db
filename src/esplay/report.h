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
// What a file's tags say (the engine's ESGetTag), as esplay shows it.
struct TrackTags {
  std::string title, artist, album, track, year, genre;
};
// How a track is named: "Artist - Title", the title alone without an artist, and the file as
// given without a title.
std::string TrackName(const std::string& file, const TrackTags& tags);
// name: TrackName's.
std::string TrackLine(const std::string& name, int32_t durationMs,
                      const elsounds::TElPlayer::StreamInfo& info, int round, int rounds);
std::string ProgressLine(int32_t positionMs, int32_t durationMs);
// "MPEG 1 layer III, 44100 Hz, 2 channels (joint stereo), 128 kbit/s".
std::string StreamInfoLine(const elsounds::TElPlayer::StreamInfo& info);
// The tags the i key shows after it, a line each for the fields there are ("Title: Beta Song",
// "Artist: ...", "Album", "Track", "Year", "Genre"), without a line end after the last; "No
// tags" when there are none.
std::string TagLines(const TrackTags& tags);
// A failure's message, and the engine's reason where it gave one ("" where not): "Output device
// failure (connecting to the sound server: Connection refused)".
std::string FailureText(const std::string& message, const std::string& reason);

}  // namespace esplay
