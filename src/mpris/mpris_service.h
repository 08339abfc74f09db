// The program's player on the session bus as a media player that desktops find and drive: the
// name org.mpris.MediaPlayer2.pinewink (a second program the same name with .instance<pid>),
// the object /org/mpris/MediaPlayer2 with its two interfaces, each with a table of its own,
// served by GLib's GDBus on the GUI thread's main loop.  Without a session bus it serves
// nothing and says nothing: the program plays as before.
#pragma once

#include <gio/gio.h>

#include <map>
#include <memory>
#include <string>

#include "media/MediaControls.h"
#include "mpris/cover_art.h"
#include "mpris/mpris_properties.h"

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
  // org.mpris.MediaPlayer2
  static void OnRootCall(GDBusConnection* connection, const gchar* sender, const gchar* path,
                         const gchar* interface, const gchar* method, GVariant* parameters,
                         GDBusMethodInvocation* invocation, gpointer self);
  static GVariant* OnRootGet(GDBusConnection* connection, const gchar* sender, const gchar* path,
                             const gchar* interface, const gchar* name, GError** error,
                             gpointer self);
  // org.mpris.MediaPlayer2.Player
  static void OnPlayerCall(GDBusConnection* connection, const gchar* sender, const gchar* path,
                           const gchar* interface, const gchar* method, GVariant* parameters,
                           GDBusMethodInvocation* invocation, gpointer self);
  static GVariant* OnPlayerGet(GDBusConnection* connection, const gchar* sender, const gchar* path,
                               const gchar* interface, const gchar* name, GError** error,
                               gpointer self);
  static gboolean OnPlayerSet(GDBusConnection* connection, const gchar* sender, const gchar* path,
                              const gchar* interface, const gchar* name, GVariant* value,
                              GError** error, gpointer self);

  void Register(GDBusConnection* connection);
  void RootCommand(const std::string& method, GDBusMethodInvocation* invocation);
  void PlayerCommand(const std::string& method, GVariant* parameters,
                     GDBusMethodInvocation* invocation);
  void OpenUri(GVariant* parameters, GDBusMethodInvocation* invocation);
  GVariant* PlayerValue(const std::string& name);
  bool SetPlayerValue(const std::string& name, GVariant* value, GError** error);
  // Compares what plays with what was announced, and announces what changed: the properties
  // that did, and Seeked when the same track started again from its start.
  void Announce(const media::NowPlaying& now);
  void AnnounceSeek();
  // The facts of the track that plays: a new id, and its cover looked for, whenever another
  // file was opened.
  const TrackFacts& TrackOf(const media::NowPlaying& now);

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
  TrackFacts track_;
  uint64_t trackOpened_ = 0;  // NowPlaying::opened of the track that track_ describes
  unsigned trackCount_ = 0;
  CoverArt cover_;
};

}  // namespace mpris
