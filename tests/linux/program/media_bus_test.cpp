// The native pinewink's object on the session bus as a desktop's tools see it: the two
// interfaces with the names desktops know, the player's fixed facts, what it refuses, Quit,
// and the name a second program takes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "session_bus.h"

namespace linux_e2e {
namespace {

class MediaBus : public SessionBusCase {
 protected:
  // The second program was started on the base fixture's display_ and music_, so it has to be gone
  // before the base tears down its own things.
  void TearDown() override {
    second_.reset();
    SessionBusCase::TearDown();
  }
  std::unique_ptr<NativePinewink> second_;
};

// Sets, so the order in which the introspection lists the names does not matter, while one missing
// or one extra name makes the comparison fail.
struct Members {
  std::set<std::string> methods, properties, signals;
  bool operator==(const Members&) const = default;
};

// The members of one interface in introspection XML, by kind.
Members MembersOf(const std::string& xml, const std::string& interface) {
  Members members;
  // The closing quote and bracket belong to the search text: without them "org.mpris.MediaPlayer2"
  // would also match the start of "org.mpris.MediaPlayer2.Player".
  const size_t start = xml.find("<interface name=\"" + interface + "\">");
  // An interface that is not there gives three empty sets, and the caller's comparison with the
  // expected names reports it.
  if (start == std::string::npos) return members;
  const size_t end = xml.find("</interface>", start);
  const std::string body = xml.substr(start, end - start);
  // gdbus writes an element's attributes in an order of its own: the name is looked for
  // inside each element.
  const std::pair<const char*, std::set<std::string>*> kinds[] = {
      {"<method ", &members.methods},
      {"<property ", &members.properties},
      {"<signal ", &members.signals}};
  for (const auto& [tag, names] : kinds) {
    for (size_t at = body.find(tag); at != std::string::npos; at = body.find(tag, at + 1)) {
      const size_t close = body.find('>', at);
      const size_t from = body.find("name=\"", at) + 6;
      // A name found beyond the element's own '>' belongs to something nested in it or after it,
      // such as an argument.
      if (from > close) continue;
      // For <method name="Quit"> the value starts 14 characters after the '<' and the next quote
      // is 4 further on, which gives "Quit".
      names->insert(body.substr(from, body.find('"', from) - from));
    }
  }
  return members;
}

std::string Describe(const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += name + " ";
  return text;
}

TEST_F(MediaBus, TheObjectHasTheInterfacesDesktopsKnowAndItsFacts) {
  NativePinewink& program = Start();
  // Introspection needs the name to be owned already, and an answer to playerctl shows that it is.
  ASSERT_EQ(WaitForPlayerctl({"status"}, "Stopped"), "Stopped") << "not on the bus";
  const e2e::CommandResult introspection =
      e2e::Run({"gdbus", "introspect", "--session", "--xml", "--dest",
                "org.mpris.MediaPlayer2.pinewink", "--object-path", "/org/mpris/MediaPlayer2"},
               e2e::kDeadline);
  ASSERT_TRUE(introspection.Succeeded()) << introspection.err;

  // The published names; of the optional ones the player has LoopStatus, and neither Shuffle,
  // Fullscreen nor a track list.
  const Members root{{"Raise", "Quit"},
                     {"CanQuit", "CanRaise", "HasTrackList", "Identity", "DesktopEntry",
                      "SupportedUriSchemes", "SupportedMimeTypes"},
                     {}};
  const Members player{
      {"Next", "Previous", "Pause", "PlayPause", "Stop", "Play", "Seek", "SetPosition", "OpenUri"},
      {"PlaybackStatus", "LoopStatus", "Rate", "Metadata", "Volume", "Position", "MinimumRate",
       "MaximumRate", "CanGoNext", "CanGoPrevious", "CanPlay", "CanPause", "CanSeek", "CanControl"},
      {"Seeked"}};
  const std::pair<const char*, const Members*> interfaces[] = {
      {"org.mpris.MediaPlayer2", &root}, {"org.mpris.MediaPlayer2.Player", &player}};
  for (const auto& [name, expected] : interfaces) {
    SCOPED_TRACE(name);
    const Members found = MembersOf(introspection.out, name);
    EXPECT_EQ(found.methods, expected->methods) << Describe(found.methods);
    EXPECT_EQ(found.properties, expected->properties) << Describe(found.properties);
    EXPECT_EQ(found.signals, expected->signals) << Describe(found.signals);
  }

  // The reply is one line of GVariant text; each fact is looked for on its own, so the order of
  // the dictionary's entries is free.
  const std::string facts =
      CallPlayer("org.freedesktop.DBus.Properties.GetAll", {"org.mpris.MediaPlayer2"});
  for (const char* fact :
       {"'Identity': <'Pinewink Player'>", "'DesktopEntry': <'pinewink'>", "'CanQuit': <true>",
        "'CanRaise': <false>", "'HasTrackList': <false>", "'SupportedUriSchemes': <['file']>"}) {
    EXPECT_NE(facts.find(fact), std::string::npos) << fact << " in " << facts;
  }
  // Asked before any file is opened: the metadata is an empty dictionary, which GVariant text
  // writes with its type in front, and there is nothing to play.
  const std::string nothing =
      CallPlayer("org.freedesktop.DBus.Properties.GetAll", {"org.mpris.MediaPlayer2.Player"});
  for (const char* fact : {"'PlaybackStatus': <'Stopped'>", "'Metadata': <@a{sv} {}>",
                           "'CanPlay': <false>", "'CanControl': <true>"}) {
    EXPECT_NE(nothing.find(fact), std::string::npos) << fact << " in " << nothing;
  }

  // The loop follows what plays; only files are opened.
  EXPECT_NE(CallPlayer("org.freedesktop.DBus.Properties.Set",
                       {"org.mpris.MediaPlayer2.Player", "LoopStatus", "<'None'>"})
                .find("org.freedesktop.DBus.Error.PropertyReadOnly"),
            std::string::npos);
  EXPECT_NE(CallPlayer("org.mpris.MediaPlayer2.Player.OpenUri", {"http://example.org/a.mp3"})
                .find("org.freedesktop.DBus.Error.NotSupported"),
            std::string::npos);

  // Last in the case, since nothing can be asked of the program afterwards. "()" is the empty
  // reply of a method without results, so the call was answered before the program went.
  EXPECT_EQ(CallPlayer("org.mpris.MediaPlayer2.Quit"), "()");
  // An exit that does not come within the deadline leaves the optional empty, which is unequal to
  // 0 too.
  EXPECT_EQ(program.Process().WaitForExit(e2e::kDeadline), 0) << "Quit did not end the program";
}

TEST_F(MediaBus, ASecondProgramTakesTheNameOfItsInstance) {
  Start();
  ASSERT_EQ(WaitForPlayerctl({"status"}, "Stopped"), "Stopped") << "not on the bus";
  // Started only once the first program holds the plain name; started together, either of them
  // could get it.
  second_ = std::make_unique<NativePinewink>(*display_, music_->Path());
  // The suffix is the process id: process 4321 takes org.mpris.MediaPlayer2.pinewink.instance4321.
  const std::string instance =
      "org.mpris.MediaPlayer2.pinewink.instance" + std::to_string(second_->Process().Pid());
  std::string names;
  EXPECT_TRUE(e2e::WaitUntil([&] {
    names = BusNames();
    // The quotes make this a match of the whole name: instance432 is not found in instance4321,
    // nor, below, the plain name in the longer one.
    return names.find("'" + instance + "'") != std::string::npos;
  })) << names;
  EXPECT_NE(names.find("'org.mpris.MediaPlayer2.pinewink'"), std::string::npos) << names;
  // Addressed to the instance's name, so it is the second program that has to answer.
  EXPECT_NE(CallPlayer("org.freedesktop.DBus.Properties.Get",
                       {"org.mpris.MediaPlayer2", "Identity"}, instance)
                .find("Pinewink Player"),
            std::string::npos);
}

}  // namespace
}  // namespace linux_e2e
