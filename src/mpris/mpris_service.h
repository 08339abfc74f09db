// The program's player on the session bus as a media player that desktops find and drive: the
// name org.mpris.MediaPlayer2.pinewink (a second program the same name with .instance<pid>),
// the object /org/mpris/MediaPlayer2 with its two interfaces, served by GLib's GDBus on the GUI
// thread's main loop.  Without a session bus it serves nothing and says nothing: the program
// plays as before.
#pragma once

#include <gio/gio.h>

#include <map>
#include <memory>
#include <string>

#include "app/MediaControls.h"

namespace mpris {

class Service : public media::TMediaControls {
 public:
  Service();
  ~Service() override;  // withdraws
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  // Asks for the bus and the name once the main loop has nothing more urgent to do (the
  // program's first frame on the screen comes first); the answers come in the main loop.
  void Serve(media::TMediaPlayer& player) override;
  void Withdraw() override;
  void PlaybackChanged() noexcept override;

 private:
  struct VariantUnref {
    void operator()(GVariant* value) const { g_variant_unref(value); }
  };
  using Variant = std::unique_ptr<GVariant, VariantUnref>;

  static gboolean OnLoopIdle(gpointer self);
  static void OnBusAcquired(GDBusConnection* connection, const gchar* name, gpointer self);
  static void OnNameLost(GDBusConnection* connection, const gchar* name, gpointer self);
  static void OnMethodCall(GDBusConnection* connection, const gchar* sender, const gchar* path,
                           const gchar* interface, const gchar* method, GVariant* parameters,
                           GDBusMethodInvocation* invocation, gpointer self);
  static GVariant* OnGetProperty(GDBusConnection* connection, const gchar* sender,
                                 const gchar* path, const gchar* interface, const gchar* name,
                                 GError** error, gpointer self);
  static gboolean OnSetProperty(GDBusConnection* connection, const gchar* sender, const gchar* path,
                                const gchar* interface, const gchar* name, GVariant* value,
                                GError** error, gpointer self);

  void Register(GDBusConnection* connection);
  void Command(const std::string& interface, const std::string& method, GVariant* parameters,
               GDBusMethodInvocation* invocation);
  GVariant* Property(const std::string& interface, const std::string& name);
  // Compares what plays with what was announced, and announces what changed.
  void Announce(const media::NowPlaying& now);
  void AnnounceSeek();
  // The id of the track at this path: a new one whenever another file is opened.
  const std::string& TrackIdOf(const std::string& path);

  media::TMediaPlayer* player_ = nullptr;
  GDBusNodeInfo* node_ = nullptr;
  GDBusConnection* connection_ = nullptr;
  guint askForName_ = 0;  // the idle source that will, until it has
  guint nameOwner_ = 0;
  guint instanceNameOwner_ = 0;  // once the name was found taken
  guint rootObject_ = 0;
  guint playerObject_ = 0;
  media::NowPlaying announced_;
  std::map<std::string, Variant> announcedValues_;
  std::string trackPath_;
  std::string trackId_ = "/org/mpris/MediaPlayer2/TrackList/NoTrack";
  unsigned trackNumber_ = 0;
};

}  // namespace mpris
