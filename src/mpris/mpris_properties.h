// The properties of the two interfaces, each named once: its name, its D-Bus type, whether a
// desktop may set it, how its changes are announced, and its value as GVariant. The
// introspection data, the announcements and the getters are all made from these tables.
#pragma once

#include <gio/gio.h>

#include <cstdint>
#include <span>
#include <string>

#include "media/MediaControls.h"

namespace mpris {

// What the service knows of the track that plays beyond what the program tells it.
struct TrackFacts {
  std::string id;      // mpris:trackid
  std::string artUrl;  // mpris:artUrl, "" for none
};

// What a property is read from.
struct PlayerFacts {
  const media::NowPlaying& now;
  const TrackFacts& track;
  int64_t positionUs;
};

enum class Announced {
  kByPropertiesChanged,
  kBySeeked,  // Position: a desktop counts it on by itself, and hears of jumps by Seeked
  kNever,     // a fact of the program, not of what plays
};

struct RootProperty {
  const char* name;
  const char* type;
  GVariant* (*value)();  // a new floating value
};

struct PlayerProperty {
  const char* name;
  const char* type;
  bool writable;
  Announced announced;
  GVariant* (*value)(const PlayerFacts& facts);  // a new floating value
};

std::span<const RootProperty> RootProperties();
std::span<const PlayerProperty> PlayerProperties();
const RootProperty* FindRootProperty(const std::string& name);
const PlayerProperty* FindPlayerProperty(const std::string& name);

}  // namespace mpris
