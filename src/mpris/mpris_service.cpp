#include "mpris/mpris_service.h"

#include <unistd.h>

#include "mpris/mpris_interface.h"
#include "mpris/mpris_properties.h"

namespace mpris {

Service::Service() {
  node_ = g_dbus_node_info_new_for_xml(kInterfaceXml, nullptr);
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
  for (const char* name : kAnnouncedPlayerProperties) {
    announcedValues_[name] =
        Variant(g_variant_ref_sink(PlayerProperty(name, announced_, TrackIdOf(announced_.path))));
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
  static const GDBusInterfaceVTable kVTable = {OnMethodCall, OnGetProperty, OnSetProperty, {}};
  rootObject_ = g_dbus_connection_register_object(
      connection_, kObjectPath, g_dbus_node_info_lookup_interface(node_, kRootInterface), &kVTable,
      this, nullptr, nullptr);
  playerObject_ = g_dbus_connection_register_object(
      connection_, kObjectPath, g_dbus_node_info_lookup_interface(node_, kPlayerInterface),
      &kVTable, this, nullptr, nullptr);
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

void Service::OnMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar* interface,
                           const gchar* method, GVariant* parameters,
                           GDBusMethodInvocation* invocation, gpointer self) {
  auto* service = static_cast<Service*>(self);
  try {
    service->Command(interface, method, parameters, invocation);
  } catch (...) {
    // The commands report their own failures; nothing may unwind through GLib.
  }
}

// The caller has its answer before the command runs: a command may show the program's error
// box, and a desktop must not wait for the user to close it.
void Service::Command(const std::string& interface, const std::string& method, GVariant* parameters,
                      GDBusMethodInvocation* invocation) {
  if (method == "OpenUri") {
    const gchar* uri = nullptr;
    g_variant_get(parameters, "(&s)", &uri);
    gchar* path = g_filename_from_uri(uri, nullptr, nullptr);
    if (!path) {
      g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_NOT_SUPPORTED,
                                            "Only file:// addresses can be played: %s", uri);
      return;
    }
    const std::string file = path;
    g_free(path);
    g_dbus_method_invocation_return_value(invocation, nullptr);
    if (player_) player_->OpenFile(file);
    return;
  }
  gint64 offset = 0;
  const gchar* trackId = "";
  if (method == "Seek") g_variant_get(parameters, "(x)", &offset);
  if (method == "SetPosition") g_variant_get(parameters, "(&ox)", &trackId, &offset);
  const std::string track = trackId;
  g_dbus_method_invocation_return_value(invocation, nullptr);
  if (!player_) return;
  if (interface == kRootInterface) {
    if (method == "Quit") player_->Quit();
    return;  // Raise: the ornament is always in sight
  }
  if (method == "Play") player_->Play();
  if (method == "Pause") player_->Pause();
  if (method == "PlayPause") player_->PlayPause();
  if (method == "Stop") player_->Stop();
  if (method == "Next") player_->Next();
  if (method == "Previous") player_->Previous();
  if (method == "Seek" && player_->SeekBy(offset)) AnnounceSeek();
  // A place asked for in a track that is no longer the one open is dropped.
  if (method == "SetPosition" && player_ && track == TrackIdOf(player_->Playing().path) &&
      player_->SetPositionUs(offset)) {
    AnnounceSeek();
  }
}

GVariant* Service::OnGetProperty(GDBusConnection*, const gchar*, const gchar*,
                                 const gchar* interface, const gchar* name, GError** error,
                                 gpointer self) {
  GVariant* value = nullptr;
  try {
    value = static_cast<Service*>(self)->Property(interface, name);
  } catch (...) {
  }
  if (!value) {
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "No property %s", name);
  }
  return value;
}

GVariant* Service::Property(const std::string& interface, const std::string& name) {
  if (interface == kRootInterface) return RootProperty(name);
  if (!player_) return nullptr;
  if (name == "Position") return g_variant_new_int64(player_->PositionUs());
  const media::NowPlaying now = player_->Playing();
  return PlayerProperty(name, now, TrackIdOf(now.path));
}

gboolean Service::OnSetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                const gchar* name, GVariant* value, GError** error, gpointer self) {
  auto* service = static_cast<Service*>(self);
  const std::string property = name;
  if (property == "LoopStatus") {
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_PROPERTY_READ_ONLY,
                "The loop follows what plays: a single file repeats, a folder plays through");
    return FALSE;
  }
  try {
    if (property == "Volume" && service->player_) {
      service->player_->SetVolume(g_variant_get_double(value));
    }
  } catch (...) {
  }
  return TRUE;  // Rate: the one rate there is stays
}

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
  GVariantBuilder changed;
  g_variant_builder_init(&changed, G_VARIANT_TYPE_VARDICT);
  bool any = false;
  const std::string& trackId = TrackIdOf(now.path);
  for (const char* name : kAnnouncedPlayerProperties) {
    Variant value(g_variant_ref_sink(PlayerProperty(name, now, trackId)));
    Variant& before = announcedValues_[name];
    if (before && g_variant_equal(before.get(), value.get())) continue;
    g_variant_builder_add(&changed, "{sv}", name, value.get());
    before = std::move(value);
    any = true;
  }
  announced_ = now;
  if (!any || !connection_) {
    g_variant_builder_clear(&changed);
    return;
  }
  g_dbus_connection_emit_signal(
      connection_, nullptr, kObjectPath, "org.freedesktop.DBus.Properties", "PropertiesChanged",
      g_variant_new("(sa{sv}@as)", kPlayerInterface, &changed, g_variant_new_strv(nullptr, 0)),
      nullptr);
}

void Service::AnnounceSeek() {
  if (!connection_ || !player_) return;
  g_dbus_connection_emit_signal(connection_, nullptr, kObjectPath, kPlayerInterface, "Seeked",
                                g_variant_new("(x)", player_->PositionUs()), nullptr);
}

const std::string& Service::TrackIdOf(const std::string& path) {
  if (path.empty()) {
    trackPath_.clear();
    trackId_ = kNoTrack;
  } else if (path != trackPath_) {
    trackPath_ = path;
    trackId_ = "/org/pinewink/Track/" + std::to_string(++trackNumber_);
  }
  return trackId_;
}

}  // namespace mpris
