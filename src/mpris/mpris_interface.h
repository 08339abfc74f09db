// The names under which a media player is found on the session bus, and the description of
// the two interfaces it serves (the player itself and its transport), as GDBus reads it.
#pragma once

#include <string>

namespace mpris {

inline constexpr const char* kBusName = "org.mpris.MediaPlayer2.pinewink";
inline constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";
inline constexpr const char* kRootInterface = "org.mpris.MediaPlayer2";
inline constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";
// The track id of the metadata while nothing is open.
inline constexpr const char* kNoTrack = "/org/mpris/MediaPlayer2/TrackList/NoTrack";

// The introspection data of the object at kObjectPath: the methods and the signal as written
// here, the properties from their tables (mpris_properties.h).
std::string InterfaceXml();

}  // namespace mpris
