/*
 * Turns a snapshot of the player's state into the GVariants that desktops read as properties. Each
 * table row ties a name and D-Bus type to a function that builds the value; player rows also say
 * whether the property is writable and how its change is announced. Root values are constants,
 * player values come from the PlayerFacts passed in, and nothing is cached between calls. The
 * spans and the lookups by name both lead into the same static tables. Getters return new floating
 * references, which the receiver must sink or release.
 */
#include "mpris/mpris_properties.h"

#include <algorithm>

namespace mpris {

namespace {

using media::LoopStatus;
using media::NowPlaying;
using media::PlaybackStatus;

// The stopped case breaks out to the final return, which therefore also answers for a value
// outside the enum.
const char* StatusName(PlaybackStatus status) {
  switch (status) {
    case PlaybackStatus::kPlaying:
      return "Playing";
    case PlaybackStatus::kPaused:
      return "Paused";
    case PlaybackStatus::kStopped:
      break;
  }
  return "Stopped";
}

const char* LoopName(LoopStatus loop) {
  switch (loop) {
    case LoopStatus::kTrack:
      return "Track";
    case LoopStatus::kPlaylist:
      return "Playlist";
    case LoopStatus::kNone:
      break;
  }
  return "None";
}

// An empty text adds no entry, so a missing tag shows as an absent key, not as an empty string.
// The text must already be valid UTF-8, as g_variant_new_string requires.
void AddText(GVariantBuilder& builder, const char* key, const std::string& text) {
  if (!text.empty())
    g_variant_builder_add(&builder, "{sv}", key, g_variant_new_string(text.c_str()));
}

// Empty while nothing is open. The address is GLib's file:// form of the full path, escaped
// as desktops expect; a path it cannot take (not absolute) goes without one. Texts that are
// not UTF-8 cannot travel on the bus and are left out.
GVariant* Metadata(const PlayerFacts& facts) {
  const NowPlaying& now = facts.now;
  GVariantBuilder builder;
  // Naming the type here lets the builder end with no entries, which is the result while the path
  // is empty.
  g_variant_builder_init(&builder, G_VARIANT_TYPE_VARDICT);
  if (!now.path.empty()) {
    // The id must be a well-formed D-Bus object path whenever a file is open; GLib requires that
    // of the caller.
    g_variant_builder_add(&builder, "{sv}", "mpris:trackid",
                          g_variant_new_object_path(facts.track.id.c_str()));
    if (gchar* uri = g_filename_to_uri(now.path.c_str(), nullptr, nullptr)) {
      g_variant_builder_add(&builder, "{sv}", "xesam:url", g_variant_new_string(uri));
      // The variant holds its own copy of the address, so this one can be freed at once.
      g_free(uri);
    }
    // Given an explicit length, g_utf8_validate also rejects a NUL inside the text, so the later
    // c_str() calls cannot cut a text short.
    auto valid = [](const std::string& text) {
      return g_utf8_validate(text.data(), text.size(), nullptr);
    };
    AddText(builder, "xesam:title", valid(now.title) ? now.title : "");
    GVariantBuilder artists;
    g_variant_builder_init(&artists, G_VARIANT_TYPE_STRING_ARRAY);
    bool anyArtist = false;
    for (const std::string& artist : now.artists) {
      if (!valid(artist)) continue;
      g_variant_builder_add(&artists, "s", artist.c_str());
      anyArtist = true;
    }
    // Ending the builder moves the array into the entry; a builder that is not ended must be
    // cleared, or its memory leaks. One valid and one invalid artist give an array of one, while a
    // single invalid artist gives no key at all.
    if (anyArtist) {
      g_variant_builder_add(&builder, "{sv}", "xesam:artist", g_variant_builder_end(&artists));
    } else {
      g_variant_builder_clear(&artists);
    }
    AddText(builder, "xesam:album", valid(now.album) ? now.album : "");
    if (now.trackNumber > 0) {
      g_variant_builder_add(&builder, "{sv}", "xesam:trackNumber",
                            g_variant_new_int32(now.trackNumber));
    }
    AddText(builder, "mpris:artUrl", facts.track.artUrl);
    if (now.lengthUs > 0) {
      g_variant_builder_add(&builder, "{sv}", "mpris:length", g_variant_new_int64(now.lengthUs));
    }
  }
  return g_variant_builder_end(&builder);
}

GVariant* Strings(std::initializer_list<const char*> values) {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE_STRING_ARRAY);
  for (const char* value : values) g_variant_builder_add(&builder, "s", value);
  return g_variant_builder_end(&builder);
}

// The player has the one rate.
GVariant* NormalRate(const PlayerFacts&) {
  // Rate, MinimumRate and MaximumRate share this getter, so the advertised range is exactly 1.0 to
  // 1.0.
  return g_variant_new_double(1.0);
}

// In both tables the type text must match the variant that the row's function builds, because the
// introspection XML declares that text to clients. Row order is also the order in the XML.
const RootProperty kRootProperties[] = {
    {"CanQuit", "b", [] { return g_variant_new_boolean(TRUE); }},
    {"CanRaise", "b", [] { return g_variant_new_boolean(FALSE); }},  // always in sight
    {"HasTrackList", "b", [] { return g_variant_new_boolean(FALSE); }},
    {"Identity", "s", [] { return g_variant_new_string("Pinewink Player"); }},
    {"DesktopEntry", "s", [] { return g_variant_new_string("pinewink"); }},
    {"SupportedUriSchemes", "as", [] { return Strings({"file"}); }},
    {"SupportedMimeTypes", "as", [] { return Strings({"audio/mpeg"}); }},
};

// LoopStatus and Rate are writable in the interface that desktops know; the player refuses a
// loop mode of the user's (the mode follows what plays) and keeps its one rate.
const PlayerProperty kPlayerProperties[] = {
    {"PlaybackStatus", "s", false, Announced::kByPropertiesChanged,
     [](const PlayerFacts& f) { return g_variant_new_string(StatusName(f.now.status)); }},
    {"LoopStatus", "s", true, Announced::kByPropertiesChanged,
     [](const PlayerFacts& f) { return g_variant_new_string(LoopName(f.now.loop)); }},
    {"Rate", "d", true, Announced::kByPropertiesChanged, NormalRate},
    {"Metadata", "a{sv}", false, Announced::kByPropertiesChanged, Metadata},
    {"Volume", "d", true, Announced::kByPropertiesChanged,
     [](const PlayerFacts& f) { return g_variant_new_double(f.now.volume); }},
    {"Position", "x", false, Announced::kBySeeked,
     [](const PlayerFacts& f) { return g_variant_new_int64(f.positionUs); }},
    {"MinimumRate", "d", false, Announced::kByPropertiesChanged, NormalRate},
    {"MaximumRate", "d", false, Announced::kByPropertiesChanged, NormalRate},
    {"CanGoNext", "b", false, Announced::kByPropertiesChanged,
     [](const PlayerFacts& f) { return g_variant_new_boolean(f.now.canGoNext); }},
    {"CanGoPrevious", "b", false, Announced::kByPropertiesChanged,
     [](const PlayerFacts& f) { return g_variant_new_boolean(f.now.canGoPrevious); }},
    {"CanPlay", "b", false, Announced::kByPropertiesChanged,
     [](const PlayerFacts& f) { return g_variant_new_boolean(f.now.canPlay); }},
    {"CanPause", "b", false, Announced::kByPropertiesChanged,
     [](const PlayerFacts& f) { return g_variant_new_boolean(f.now.canPause); }},
    {"CanSeek", "b", false, Announced::kByPropertiesChanged,
     [](const PlayerFacts& f) { return g_variant_new_boolean(f.now.canSeek); }},
    {"CanControl", "b", false, Announced::kNever,
     [](const PlayerFacts& f) { return g_variant_new_boolean(f.now.canControl); }},
};

// Compares the text exactly, case included, and returns a pointer into the static table, or
// nullptr for an unknown name. The argument has to be a span already, since template deduction
// would not convert the plain array.
template <typename Property>
const Property* Find(std::span<const Property> properties, const std::string& name) {
  const auto found = std::find_if(properties.begin(), properties.end(),
                                  [&](const Property& p) { return name == p.name; });
  return found == properties.end() ? nullptr : &*found;
}

}  // namespace

std::span<const RootProperty> RootProperties() {
  return kRootProperties;
}

std::span<const PlayerProperty> PlayerProperties() {
  return kPlayerProperties;
}

const RootProperty* FindRootProperty(const std::string& name) {
  return Find(RootProperties(), name);
}

// "Volume" gives the table's fifth row, while "volume" gives nullptr.
const PlayerProperty* FindPlayerProperty(const std::string& name) {
  return Find(PlayerProperties(), name);
}

}  // namespace mpris
