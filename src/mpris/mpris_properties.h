// The properties of the two interfaces as GVariant values: the fixed ones of the player
// itself, and those of its transport, read from what the program plays.
#pragma once

#include <gio/gio.h>

#include <cstdint>
#include <string>

#include "app/MediaControls.h"

namespace mpris {

// A property of org.mpris.MediaPlayer2 (a new floating value), or nullptr for a name it lacks.
GVariant* RootProperty(const std::string& name);

// A property of org.mpris.MediaPlayer2.Player but Position (a new floating value), for what
// plays and the track id it has; nullptr for a name it lacks.
GVariant* PlayerProperty(const std::string& name, const media::NowPlaying& now,
                         const std::string& trackId);

// The transport's properties whose changes are announced with PropertiesChanged: all but
// Position (announced by Seeked) and CanControl (a fact of the program, not of what plays).
inline constexpr const char* kAnnouncedPlayerProperties[] = {
    "PlaybackStatus", "LoopStatus", "Rate",          "Metadata", "Volume",   "MinimumRate",
    "MaximumRate",    "CanGoNext",  "CanGoPrevious", "CanPlay",  "CanPause", "CanSeek"};

}  // namespace mpris
