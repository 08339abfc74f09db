// What a desktop or a script may send the media player over the bus that it cannot honour: each
// bad input answered with the bus's standard error or ignored as the media-player interface asks
// for it, and none of them showing a box, stopping the music, moving it or changing its volume.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <iostream>
#include <string>

#include "session_bus.h"

namespace linux_e2e {
namespace {

namespace fs = std::filesystem;

// dbus-send, for the doubles that gdbus's argument syntax cannot write (NaN, infinities).
std::string SetVolumeBySend(const std::string& value) {
  const e2e::CommandResult result =
      e2e::Run({"dbus-send", "--session", "--print-reply", "--dest=org.mpris.MediaPlayer2.pinewink",
                "/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties.Set",
                "string:org.mpris.MediaPlayer2.Player", "string:Volume", "variant:double:" + value},
               e2e::kDeadline);
  return Trimmed(result.Succeeded() ? std::string("()") : result.err);
}

std::string OpenUri(const std::string& uri) {
  return CallPlayer("org.mpris.MediaPlayer2.Player.OpenUri", {uri});
}

std::string SetPosition(const std::string& trackId, const std::string& positionUs) {
  // "--": a negative place is no option of gdbus's.
  return CallPlayer("org.mpris.MediaPlayer2.Player.SetPosition", {"--", trackId, positionUs});
}

struct BusInput {
  const char* name;
  std::function<std::string(const fs::path& music, const std::string& trackId)> send;
  const char* answer;  // the error's name, or "()" for an input that is ignored
};

const BusInput kInputs[] = {
    {"OpenUriOfAnotherScheme", [](auto&, auto&) { return OpenUri("http://example.org/a.mp3"); },
     "org.freedesktop.DBus.Error.NotSupported"},
    {"OpenUriWithoutAScheme", [](auto& m, auto&) { return OpenUri((m / "tone.mp3").string()); },
     "org.freedesktop.DBus.Error.NotSupported"},
    {"OpenUriOnAnotherMachine",
     [](auto& m, auto&) { return OpenUri("file://elsewhere" + (m / "tone.mp3").string()); },
     "org.freedesktop.DBus.Error.InvalidArgs"},
    {"OpenUriWithABrokenEscape", [](auto& m, auto&) { return OpenUri(FileUri(m) + "/%zz.mp3"); },
     "org.freedesktop.DBus.Error.InvalidArgs"},
    {"OpenUriWithAnEscapedZero", [](auto& m, auto&) { return OpenUri(FileUri(m) + "/a%00.mp3"); },
     "org.freedesktop.DBus.Error.InvalidArgs"},
    {"OpenUriEscapingBytesThatAreNoUtf8",
     [](auto& m, auto&) { return OpenUri(FileUri(m) + "/%FF%FE.mp3"); },
     "org.freedesktop.DBus.Error.InvalidArgs"},
    {"OpenUriVeryLong",
     [](auto&, auto&) { return OpenUri("file:///" + std::string(100000, 'a') + ".mp3"); },
     "org.freedesktop.DBus.Error.InvalidArgs"},
    {"OpenUriOfAMissingFile", [](auto& m, auto&) { return OpenUri(FileUri(m / "missing.mp3")); },
     "org.freedesktop.DBus.Error.FileNotFound"},
    {"OpenUriOfAFolder", [](auto& m, auto&) { return OpenUri(FileUri(m)); },
     "org.freedesktop.DBus.Error.InvalidArgs"},
    {"SetPositionOfAnotherTrack",
     [](auto&, auto&) { return SetPosition("/org/pinewink/Track/999", "20000000"); }, "()"},
    {"SetPositionNegative", [](auto&, auto& id) { return SetPosition(id, "-5000000"); }, "()"},
    {"SetPositionPastTheEnd", [](auto&, auto& id) { return SetPosition(id, "99000000"); }, "()"},
    {"VolumeNaN", [](auto&, auto&) { return SetVolumeBySend("nan"); },
     "org.freedesktop.DBus.Error.InvalidArgs"},
    {"VolumeInfinite", [](auto&, auto&) { return SetVolumeBySend("inf"); },
     "org.freedesktop.DBus.Error.InvalidArgs"},
    {"VolumeMinusInfinite", [](auto&, auto&) { return SetVolumeBySend("-inf"); },
     "org.freedesktop.DBus.Error.InvalidArgs"},
    {"PropertyTheServiceLacks",
     [](auto&, auto&) {
       return CallPlayer("org.freedesktop.DBus.Properties.Set",
                         {"org.mpris.MediaPlayer2.Player", "Shuffle", "<true>"});
     },
     "org.freedesktop.DBus.Error.InvalidArgs"},
    {"MethodTheServiceLacks",
     [](auto&, auto&) { return CallPlayer("org.mpris.MediaPlayer2.Player.Rewind"); },
     "org.freedesktop.DBus.Error.UnknownMethod"},
};

class MediaBusInput : public SessionBusCase {};

TEST_F(MediaBusInput, EachBadInputIsAnsweredOrIgnoredAndChangesNothing) {
  e2e::MakeToneMp3(*music_ / "tone.mp3", 440, 40.0);
  e2e::MakeToneMp3(*music_ / "other tone.mp3", 660, 2.0);
  NativePinewink& program = Start();
  ASSERT_EQ(WaitForPlayerctl({"status"}, "Stopped"), "Stopped") << "not on the bus";
  const BusMonitor monitor;
  ASSERT_TRUE(monitor.WaitForLine({"is owned by"})) << "the monitor did not start";
  ASSERT_EQ(OpenUri(FileUri(*music_ / "tone.mp3")), "()");
  ASSERT_EQ(WaitForPlayerctl({"metadata", "xesam:title"}, "tone"), "tone");
  const std::string trackId = Playerctl({"metadata", "mpris:trackid"});

  std::cout << "| input | answer |\n|---|---|\n";
  for (const BusInput& input : kInputs) {
    SCOPED_TRACE(input.name);
    const std::string answer = input.send(music_->Path(), trackId);
    std::cout << "| " << input.name << " | " << answer.substr(0, 120) << " |\n";
    EXPECT_NE(answer.find(input.answer), std::string::npos) << answer;
    EXPECT_TRUE(program.Process().Running()) << "the program ended";
    EXPECT_EQ(Playerctl({"metadata", "xesam:title"}), "tone");
    EXPECT_EQ(Playerctl({"status"}), "Playing");
    EXPECT_EQ(Playerctl({"volume"}), "1.000000");
    EXPECT_LT(std::atof(Playerctl({"position"}).c_str()), 15.0) << "the music jumped";
  }
  EXPECT_EQ(monitor.CountLines("Player.Seeked ("), 0) << monitor.Text();
  for (unsigned long window : display_->FindByTitle(kApplicationTitle)) {
    EXPECT_FALSE(display_->Pid(window) == program.Process().Pid() && display_->Viewable(window))
        << "a box came up";
  }

  // The track id the rows used is the track's: a place within the track is taken.
  EXPECT_EQ(SetPosition(trackId, "20000000"), "()");
  EXPECT_TRUE(monitor.WaitForLine({"Player.Seeked (", "20000000"})) << monitor.Text();

  // What the interface asks for a volume below 0, and a good address with escapes in it.
  EXPECT_EQ(SetVolumeBySend("-0.5"), "()");
  EXPECT_EQ(WaitForPlayerctl({"volume"}, "0.000000"), "0.000000");
  EXPECT_EQ(OpenUri(FileUri(*music_ / "other tone.mp3")), "()");
  EXPECT_EQ(WaitForPlayerctl({"metadata", "xesam:title"}, "other tone"), "other tone");
}

}  // namespace
}  // namespace linux_e2e
