/*
 * Answers a property name with a freshly built GVariant, or nullptr when no branch matches. Root
 * values are constants, while transport values come from the NowPlaying snapshot and track id
 * passed in, so nothing is kept between calls. Service uses the same transport lookup for desktop
 * reads and for change announcements.
 */
#include "mpris/mpris_properties.h"

namespace mpris {

namespace {

using media::LoopStatus;
using media::NowPlaying;
using media::PlaybackStatus;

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

// Empty while nothing is open.  The address is GLib's file:// form of the full path, escaped
// as desktops expect; a path it cannot take (not absolute) goes without one.
GVariant* Metadata(const NowPlaying& now, const std::string& trackId) {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE_VARDICT);
  if (!now.path.empty()) {
    // The "v" in the format boxes each value and takes its floating reference, so nothing here
    // needs an unref.
    g_variant_builder_add(&builder, "{sv}", "mpris:trackid",
                          g_variant_new_object_path(trackId.c_str()));
    // The URI is a fresh allocation; the string variant copies it, so it can be freed at once.
    if (gchar* uri = g_filename_to_uri(now.path.c_str(), nullptr, nullptr)) {
      g_variant_builder_add(&builder, "{sv}", "xesam:url", g_variant_new_string(uri));
      g_free(uri);
    }
    g_variant_builder_add(&builder, "{sv}", "xesam:title", g_variant_new_string(now.title.c_str()));
    // A length of zero or less leaves the key out, so a desktop sees no length instead of 0.
    if (now.lengthUs > 0) {
      g_variant_builder_add(&builder, "{sv}", "mpris:length", g_variant_new_int64(now.lengthUs));
    }
  }
  // With no entries added this still yields an empty a{sv}, because the builder was opened with a
  // definite type.
  return g_variant_builder_end(&builder);
}

}  // namespace

GVariant* RootProperty(const std::string& name) {
  if (name == "CanQuit") return g_variant_new_boolean(TRUE);
  if (name == "CanRaise") return g_variant_new_boolean(FALSE);
  if (name == "HasTrackList") return g_variant_new_boolean(FALSE);
  if (name == "Identity") return g_variant_new_string("Pinewink Player");
  if (name == "DesktopEntry") return g_variant_new_string("pinewink");
  if (name == "SupportedUriSchemes") {
    const gchar* const schemes[] = {"file", nullptr};
    // The -1 means the array ends at its nullptr.
    return g_variant_new_strv(schemes, -1);
  }
  if (name == "SupportedMimeTypes") {
    const gchar* const types[] = {"audio/mpeg", nullptr};
    return g_variant_new_strv(types, -1);
  }
  return nullptr;
}

GVariant* PlayerProperty(const std::string& name, const NowPlaying& now,
                         const std::string& trackId) {
  if (name == "PlaybackStatus") return g_variant_new_string(StatusName(now.status));
  if (name == "LoopStatus") return g_variant_new_string(LoopName(now.loop));
  // Equal minimum and maximum tell a desktop that the speed is fixed.
  if (name == "Rate" || name == "MinimumRate" || name == "MaximumRate") {
    return g_variant_new_double(1.0);
  }
  if (name == "Metadata") return Metadata(now, trackId);
  if (name == "Volume") return g_variant_new_double(now.volume);
  if (name == "CanGoNext") return g_variant_new_boolean(now.canGoNext);
  if (name == "CanGoPrevious") return g_variant_new_boolean(now.canGoPrevious);
  if (name == "CanPlay") return g_variant_new_boolean(now.canPlay);
  if (name == "CanPause") return g_variant_new_boolean(now.canPause);
  if (name == "CanSeek") return g_variant_new_boolean(now.canSeek);
  if (name == "CanControl") return g_variant_new_boolean(now.canControl);
  // Position ends here too, as Service::Property answers it beforehand. Names in
  // kAnnouncedPlayerProperties must not, since Service hands the result straight to
  // g_variant_ref_sink.
  return nullptr;
}

}  // namespace mpris
