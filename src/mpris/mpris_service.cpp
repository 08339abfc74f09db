#include "mpris/mpris_service.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "mpris/mpris_interface.h"

namespace mpris {
namespace {

// An address longer than any path can be is refused before it is decoded.
constexpr size_t kMaxUriLength = 3 * PATH_MAX + 16;

template <typename Call>
void Guarded(Call&& call) {
  try {
    call();
  } catch (...) {
    // The commands report their own failures; nothing may unwind through GLib.
  }
}

}  // namespace

Service::Service() : track_{kNoTrack, ""} {
  node_ = g_dbus_node_info_new_for_xml(InterfaceXml().c_str(), nullptr);
}

Service::~Service() {
  Withdraw();
  if (node_) g_dbus_node_info_unref(node_);
}

// The desktop's media box may well be looking already: the state as the program starts is what
// GetAll tells it, and only later changes are announced.
void Service::Serve(media::TMediaPlayer& player) {
  Withdraw();
  player_ = &player;
  announced_ = player.Playing();
  announcedValues_.clear();
  const PlayerFacts facts{announced_, TrackOf(announced_), 0};
  for (const PlayerProperty& property : PlayerProperties()) {
    if (property.announced != Announced::kByPropertiesChanged) continue;
    announcedValues_[property.name] = Variant(g_variant_ref_sink(property.value(facts)));
  }
  // Reaching the bus the first time costs milliseconds (GIO's modules, the bus's address, the
  // connection): done at once it held back the first frame of the window just shown, whose
  // expose and redraw wait in the loop at higher priorities.
  askForName_ = g_idle_add_full(G_PRIORITY_LOW, &Service::OnLoopIdle, this, nullptr);
}

gboolean Service::OnLoopIdle(gpointer self) {
  auto* service = static_cast<Service*>(self);
  service->askForName_ = 0;
  service->nameOwner_ =
      g_bus_own_name(G_BUS_TYPE_SESSION, kBusName, G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
                     OnBusAcquired, nullptr, OnNameLost, service, nullptr);
  return G_SOURCE_REMOVE;
}

void Service::Withdraw() {
  if (askForName_) g_source_remove(askForName_);
  askForName_ = 0;
  if (instanceNameOwner_) g_bus_unown_name(instanceNameOwner_);
  if (nameOwner_) g_bus_unown_name(nameOwner_);
  instanceNameOwner_ = nameOwner_ = 0;
  if (connection_) {
    if (rootObject_) g_dbus_connection_unregister_object(connection_, rootObject_);
    if (playerObject_) g_dbus_connection_unregister_object(connection_, playerObject_);
    g_object_unref(connection_);
  }
  connection_ = nullptr;
  rootObject_ = playerObject_ = 0;
  player_ = nullptr;
  cover_.Forget();
  track_ = {kNoTrack, ""};
  trackOpened_ = 0;
}

void Service::OnBusAcquired(GDBusConnection* connection, const gchar*, gpointer self) {
  static_cast<Service*>(self)->Register(connection);
}

// The objects come before the name, so that whoever sees the name appear finds them.  The bus
// going away must not end the program with it, as GLib's shared connection would by default.
void Service::Register(GDBusConnection* connection) {
  if (!node_) return;
  connection_ = G_DBUS_CONNECTION(g_object_ref(connection));
  g_dbus_connection_set_exit_on_close(connection_, FALSE);
  static const GDBusInterfaceVTable kRootVTable = {OnRootCall, OnRootGet, nullptr, {}};
  static const GDBusInterfaceVTable kPlayerVTable = {OnPlayerCall, OnPlayerGet, OnPlayerSet, {}};
  rootObject_ = g_dbus_connection_register_object(
      connection_, kObjectPath, g_dbus_node_info_lookup_interface(node_, kRootInterface),
      &kRootVTable, this, nullptr, nullptr);
  playerObject_ = g_dbus_connection_register_object(
      connection_, kObjectPath, g_dbus_node_info_lookup_interface(node_, kPlayerInterface),
      &kPlayerVTable, this, nullptr, nullptr);
}

// Without a bus (connection null) there is nothing to do, and nothing to tell the user.  A name
// another program holds (a second pinewink) is the cue for the name of this instance.
void Service::OnNameLost(GDBusConnection* connection, const gchar*, gpointer self) {
  auto* service = static_cast<Service*>(self);
  if (!connection || service->instanceNameOwner_) return;
  const std::string name = std::string(kBusName) + ".instance" + std::to_string(getpid());
  service->instanceNameOwner_ =
      g_bus_own_name_on_connection(connection, name.c_str(), G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
                                   nullptr, nullptr, nullptr, nullptr);
}

// --- org.mpris.MediaPlayer2 ---------------------------------------------------------------

void Service::OnRootCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                         const gchar* method, GVariant*, GDBusMethodInvocation* invocation,
                         gpointer self) {
  Guarded([&] { static_cast<Service*>(self)->RootCommand(method, invocation); });
}

// The caller has its answer before a command runs: a command may show the program's error
// box, and a desktop must not wait for the user to close it.
void Service::RootCommand(const std::string& method, GDBusMethodInvocation* invocation) {
  if (method == "Raise") {
    g_dbus_method_invocation_return_value(invocation, nullptr);  // the ornament is in sight
  } else if (method == "Quit") {
    g_dbus_method_invocation_return_value(invocation, nullptr);
    if (player_) player_->Quit();
  } else {
    g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD,
                                          "No method %s", method.c_str());
  }
}

GVariant* Service::OnRootGet(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                             const gchar* name, GError** error, gpointer) {
  if (const RootProperty* property = FindRootProperty(name)) return property->value();
  g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "No property %s", name);
  return nullptr;
}

// --- org.mpris.MediaPlayer2.Player --------------------------------------------------------

void Service::OnPlayerCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                           const gchar* method, GVariant* parameters,
                           GDBusMethodInvocation* invocation, gpointer self) {
  Guarded([&] { static_cast<Service*>(self)->PlayerCommand(method, parameters, invocation); });
}

void Service::PlayerCommand(const std::string& method, GVariant* parameters,
                            GDBusMethodInvocation* invocation) {
  if (method == "OpenUri") {
    OpenUri(parameters, invocation);
    return;
  }
  static const char* const kKnown[] = {"Play", "Pause",    "PlayPause", "Stop",
                                       "Next", "Previous", "Seek",      "SetPosition"};
  bool known = false;
  for (const char* name : kKnown) known = known || method == name;
  if (!known) {
    g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD,
                                          "No method %s", method.c_str());
    return;
  }
  gint64 offset = 0;
  const gchar* trackId = "";
  if (method == "Seek") g_variant_get(parameters, "(x)", &offset);
  if (method == "SetPosition") g_variant_get(parameters, "(&ox)", &trackId, &offset);
  const std::string track = trackId;
  g_dbus_method_invocation_return_value(invocation, nullptr);
  if (!player_) return;
  if (method == "Play") player_->Play();
  if (method == "Pause") player_->Pause();
  if (method == "PlayPause") player_->PlayPause();
  if (method == "Stop") player_->Stop();
  if (method == "Next") player_->Next();
  if (method == "Previous") player_->Previous();
  if (method == "Seek" && player_->SeekBy(offset)) AnnounceSeek();
  // A place asked for in a track that is no longer the one open is stale and dropped, as is a
  // place before the start or past the end (the player's SetPositionUs).
  if (method == "SetPosition" && player_ && track == TrackOf(player_->Playing()).id &&
      player_->SetPositionUs(offset)) {
    AnnounceSeek();
  }
}

// Only a local file that is there is opened: anything else is answered with the bus's own
// error and changes nothing, so that a desktop's bad address never reaches the error box.
void Service::OpenUri(GVariant* parameters, GDBusMethodInvocation* invocation) {
  const gchar* uri = nullptr;
  g_variant_get(parameters, "(&s)", &uri);
  auto refuse = [&](GDBusError code, const char* message) {
    g_dbus_method_invocation_return_error_literal(invocation, G_DBUS_ERROR, code, message);
  };
  if (std::strlen(uri) > kMaxUriLength) {
    refuse(G_DBUS_ERROR_INVALID_ARGS, "The address is longer than any file's");
    return;
  }
  gchar* scheme = g_uri_parse_scheme(uri);
  const bool isFile = scheme && g_ascii_strcasecmp(scheme, "file") == 0;
  g_free(scheme);
  if (!isFile) {
    refuse(G_DBUS_ERROR_NOT_SUPPORTED, "Only file:// addresses can be played");
    return;
  }
  // An address may name another machine: only this one's files are played.
  gchar* host = nullptr;
  gchar* decoded = g_filename_from_uri(uri, &host, nullptr);
  const bool local = !host || g_ascii_strcasecmp(host, "localhost") == 0;
  g_free(host);
  if (!decoded || !local) {
    g_free(decoded);
    refuse(G_DBUS_ERROR_INVALID_ARGS, "Not the address of a local file");
    return;
  }
  const std::string path = decoded;
  g_free(decoded);
  // The program names its files in UTF-8; escapes that decode to other bytes name none.
  if (!g_utf8_validate(path.data(), static_cast<gssize>(path.size()), nullptr) ||
      path.size() >= PATH_MAX) {
    refuse(G_DBUS_ERROR_INVALID_ARGS, "Not a file name the player can open");
    return;
  }
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    refuse(errno == ENOENT || errno == ENOTDIR ? G_DBUS_ERROR_FILE_NOT_FOUND
                                               : G_DBUS_ERROR_ACCESS_DENIED,
           "The file cannot be reached");
    return;
  }
  if (!S_ISREG(info.st_mode)) {
    refuse(G_DBUS_ERROR_INVALID_ARGS, "Not a file");
    return;
  }
  g_dbus_method_invocation_return_value(invocation, nullptr);
  if (player_) player_->OpenFile(path);
}

GVariant* Service::OnPlayerGet(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                               const gchar* name, GError** error, gpointer self) {
  GVariant* value = nullptr;
  Guarded([&] { value = static_cast<Service*>(self)->PlayerValue(name); });
  if (!value) {
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "No property %s", name);
  }
  return value;
}

GVariant* Service::PlayerValue(const std::string& name) {
  const PlayerProperty* property = FindPlayerProperty(name);
  if (!property || !player_) return nullptr;
  const media::NowPlaying now = player_->Playing();
  const int64_t position = property->announced == Announced::kBySeeked ? player_->PositionUs() : 0;
  return property->value(PlayerFacts{now, TrackOf(now), position});
}

gboolean Service::OnPlayerSet(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                              const gchar* name, GVariant* value, GError** error, gpointer self) {
  bool set = false;
  Guarded([&] { set = static_cast<Service*>(self)->SetPlayerValue(name, value, error); });
  if (!set && error && !*error) {
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_FAILED, "%s could not be set", name);
  }
  return set;
}

bool Service::SetPlayerValue(const std::string& name, GVariant* value, GError** error) {
  if (name == "LoopStatus") {
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_PROPERTY_READ_ONLY,
                "The loop follows what plays: a single file repeats, a folder plays through");
    return false;
  }
  if (name == "Rate") return true;  // the one rate there is stays, as a player of one rate does
  if (name == "Volume") {
    const double volume = g_variant_get_double(value);
    if (!std::isfinite(volume)) {
      g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS, "A volume is a number");
      return false;
    }
    if (player_) player_->SetVolume(volume);  // below 0 is 0, above 1 is 1
    return true;
  }
  g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "No property %s to set",
              name.c_str());
  return false;
}

// --- what the desktop is told -------------------------------------------------------------

void Service::PlaybackChanged() noexcept {
  if (!player_) return;
  try {
    const media::NowPlaying now = player_->Playing();
    if (now == announced_) return;
    Announce(now);
  } catch (...) {
    // What plays could not be read: the desktop keeps what it was told last.
  }
}

void Service::Announce(const media::NowPlaying& now) {
  const bool startedAgain =
      !now.path.empty() && now.opened == announced_.opened && now.started != announced_.started;
  GVariantBuilder changed;
  g_variant_builder_init(&changed, G_VARIANT_TYPE_VARDICT);
  bool any = false;
  const PlayerFacts facts{now, TrackOf(now), 0};
  for (const PlayerProperty& property : PlayerProperties()) {
    if (property.announced != Announced::kByPropertiesChanged) continue;
    Variant value(g_variant_ref_sink(property.value(facts)));
    Variant& before = announcedValues_[property.name];
    if (before && g_variant_equal(before.get(), value.get())) continue;
    g_variant_builder_add(&changed, "{sv}", property.name, value.get());
    before = std::move(value);
    any = true;
  }
  announced_ = now;
  if (!any || !connection_) {
    g_variant_builder_clear(&changed);
  } else {
    g_dbus_connection_emit_signal(
        connection_, nullptr, kObjectPath, "org.freedesktop.DBus.Properties", "PropertiesChanged",
        g_variant_new("(sa{sv}@as)", kPlayerInterface, &changed, g_variant_new_strv(nullptr, 0)),
        nullptr);
  }
  if (startedAgain) AnnounceSeek();
}

void Service::AnnounceSeek() {
  if (!connection_ || !player_) return;
  g_dbus_connection_emit_signal(connection_, nullptr, kObjectPath, kPlayerInterface, "Seeked",
                                g_variant_new("(x)", player_->PositionUs()), nullptr);
}

const TrackFacts& Service::TrackOf(const media::NowPlaying& now) {
  if (now.path.empty()) {
    if (track_.id != kNoTrack) cover_.Forget();
    track_ = {kNoTrack, ""};
  } else if (now.opened != trackOpened_ || track_.id == kNoTrack) {
    trackOpened_ = now.opened;
    track_.id = "/org/pinewink/Track/" + std::to_string(++trackCount_);
    track_.artUrl = cover_.ForTrack(now.path, player_ ? player_->CoverPicture() : "");
  }
  return track_;
}

}  // namespace mpris
