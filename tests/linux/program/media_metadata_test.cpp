// What the desktop's media box shows of the track, through playerctl and gdbus on a private
// session bus: the tag's title, artists, album and track number, the cover embedded in the
// file (written to a file of the program's own that goes with the track and with the program)
// or the one beside it; Seeked for every jump the music did not make by itself, a track id for
// every entry, and PropertiesChanged with only what changed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "harness/scoped_environment.h"
#include "session_bus.h"
#include "support/files.h"
#include "support/id3_writer.h"

namespace linux_e2e {
namespace {

namespace fs = std::filesystem;

std::string PathOfUri(const std::string& uri) {
  const std::string prefix = "file://";
  if (uri.rfind(prefix, 0) != 0) return "";
  std::string path;
  for (size_t i = prefix.size(); i < uri.size(); ++i) {
    if (uri[i] == '%' && i + 2 < uri.size()) {
      path += static_cast<char>(std::stoi(uri.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      path += uri[i];
    }
  }
  return path;
}

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A small JPEG's first bytes: enough for anything that tells an image by its start.
const std::string kJpegStart("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00",
                             20);

class MediaMetadata : public SessionBusCase {
 protected:
  void SetUp() override {
    SessionBusCase::SetUp();
    if (IsSkipped()) return;
    // The user's own runtime folder, as a login gives it: the written covers go there.
    runtime_ = ArtifactDir() / "runtime";
    fs::remove_all(runtime_);
    fs::create_directories(runtime_);
    fs::permissions(runtime_, fs::perms::owner_all, fs::perm_options::replace);
    runtimeVariable_.Set(runtime_.string());
  }
  // A tone of `seconds` tagged by lame with these options (run in the music folder).
  void MakeTaggedMp3(const std::string& name, double seconds, const std::string& lameOptions) {
    e2e::MakeToneWav(*music_ / "plain.wav", 660, seconds);
    ASSERT_TRUE(e2e::Run({"sh", "-c",
                          "cd '" + music_->Path().string() + "' && lame --quiet " + lameOptions +
                              " plain.wav '" + name + "'"})
                    .Succeeded());
  }
  NativePinewink& StartOnBus() {
    NativePinewink& program = Start();
    EXPECT_EQ(WaitForPlayerctl({"status"}, "Stopped"), "Stopped") << "not on the bus";
    return program;
  }
  // The covers the program has written.
  std::vector<fs::path> WrittenCovers() const {
    std::vector<fs::path> covers;
    for (const auto& entry : fs::directory_iterator(runtime_)) {
      if (entry.path().filename().string().rfind("pinewink-cover-", 0) == 0)
        covers.push_back(entry.path());
    }
    return covers;
  }

  fs::path runtime_;
  e2e::ScopedEnvironment runtimeVariable_{"XDG_RUNTIME_DIR"};
};

TEST_F(MediaMetadata, TheTagsAndTheEmbeddedCoverAreShownAndTheCoverFileGoesWithTheTrack) {
  const std::vector<uint8_t> png = enginetest::TinyPng();
  enginetest::WriteFile((*music_ / "cover-source.png").string(), png);
  MakeTaggedMp3("b_second.mp3", 1.0,
                "--tt 'Beta Song' --ta 'Alpha Band' --tl 'Gamma Album' --tn 3/12 "
                "--ti cover-source.png");
  fs::remove(*music_ / "cover-source.png");  // no cover beside the file
  e2e::MakeToneMp3(*music_ / "plain tone.mp3", 440, 1.0);
  NativePinewink& program = StartOnBus();

  ASSERT_EQ(Playerctl({"open", FileUri(*music_ / "b_second.mp3")}), "");
  ASSERT_EQ(WaitForPlayerctl({"metadata", "xesam:title"}, "Beta Song"), "Beta Song");
  std::cout << "playerctl metadata, tagged with a cover:\n" << Playerctl({"metadata"}) << "\n";
  EXPECT_EQ(Playerctl({"metadata", "xesam:artist"}), "Alpha Band");
  EXPECT_EQ(Playerctl({"metadata", "xesam:album"}), "Gamma Album");
  EXPECT_EQ(Playerctl({"metadata", "xesam:trackNumber"}), "3");
  const std::string artUrl = Playerctl({"metadata", "mpris:artUrl"});
  const fs::path cover = PathOfUri(artUrl);
  ASSERT_EQ(cover.parent_path(), runtime_) << artUrl;
  EXPECT_EQ(Contents(cover), std::string(png.begin(), png.end())) << "the embedded picture";
  struct stat info {};
  ASSERT_EQ(stat(cover.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "the cover is the user's alone";
  EXPECT_EQ(WrittenCovers().size(), 1u) << "written once, however often it is asked for";

  ASSERT_EQ(Playerctl({"open", FileUri(*music_ / "plain tone.mp3")}), "");
  ASSERT_EQ(WaitForPlayerctl({"metadata", "xesam:title"}, "plain tone"), "plain tone");
  const std::string untagged = Playerctl({"metadata"});
  std::cout << "playerctl metadata, untagged:\n" << untagged << "\n";
  EXPECT_FALSE(fs::exists(cover)) << "the cover stayed after the track changed";
  for (const char* key : {"mpris:artUrl", "xesam:artist", "xesam:album", "xesam:trackNumber"})
    EXPECT_EQ(untagged.find(key), std::string::npos) << key << " in\n" << untagged;
  EXPECT_TRUE(WrittenCovers().empty());

  ASSERT_EQ(Playerctl({"open", FileUri(*music_ / "b_second.mp3")}), "");
  ASSERT_EQ(WaitForPlayerctl({"metadata", "xesam:title"}, "Beta Song"), "Beta Song");
  ASSERT_EQ(WrittenCovers().size(), 1u);
  EXPECT_EQ(CallPlayer("org.mpris.MediaPlayer2.Quit"), "()");
  EXPECT_EQ(program.Process().WaitForExit(e2e::kDeadline), 0) << "Quit did not end the program";
  EXPECT_TRUE(WrittenCovers().empty()) << "the cover stayed after the program ended";
}

// Without an embedded image the image beside the file, in any letter case: an embedded
// picture whose bytes are no image, and a file of a cover's name that holds none, are passed
// over.
TEST_F(MediaMetadata, AnImageBesideTheFileIsTheCoverWhenNoneIsEmbedded) {
  e2e::MakeToneMp3(*music_ / "tone.mp3", 440, 1.0);
  std::vector<uint8_t> tagged = enginetest::Id3v2Tag(
      3, {enginetest::PictureFrame(3, "image/png", std::vector<uint8_t>(5000, 'j'))});
  const std::vector<uint8_t> audio = enginetest::ReadFile((*music_ / "tone.mp3").string());
  tagged.insert(tagged.end(), audio.begin(), audio.end());
  enginetest::WriteFile((*music_ / "a.mp3").string(), tagged);
  fs::remove(*music_ / "tone.mp3");
  {
    std::ofstream(*music_ / "COVER.jpg", std::ios::binary) << "this is no picture";
    std::ofstream(*music_ / "Folder.JPEG", std::ios::binary) << kJpegStart << "rest";
  }
  StartOnBus();
  ASSERT_EQ(Playerctl({"open", FileUri(*music_ / "a.mp3")}), "");
  ASSERT_EQ(WaitForPlayerctl({"metadata", "xesam:title"}, "a"), "a");
  EXPECT_EQ(Playerctl({"metadata", "mpris:artUrl"}), FileUri(*music_ / "Folder.JPEG"));
  EXPECT_TRUE(WrittenCovers().empty()) << "an image beside the file is not copied";
}

// The program's own jumps back to the start (a single file's repeat, Next on a single file, a
// seek past the end) and a seek by an offset each send Seeked; entries of a folder each have
// a track id of their own; and PropertiesChanged carries only what changed.
TEST_F(MediaMetadata, SeekedForEveryJumpATrackIdPerEntryAndOnlyWhatChangedIsAnnounced) {
  e2e::MakeToneMp3(*music_ / "one.mp3", 440, 1.0);
  e2e::MakeToneMp3(*music_ / "long.mp3", 660, 40.0);
  StartOnBus();
  const BusMonitor monitor;
  ASSERT_TRUE(monitor.WaitForLine({"is owned by"})) << "the monitor did not start";

  // Counted, not looked for past a place: the monitor's lines may reach its file late.
  int seeked = 0;
  auto seekedOnceMore = [&](const char* what) {
    ++seeked;
    EXPECT_TRUE(e2e::WaitUntil([&] { return monitor.CountLines("Player.Seeked (") >= seeked; },
                               std::chrono::seconds(10)))
        << "no Seeked " << what << "\n"
        << monitor.Text();
    seeked = monitor.CountLines("Player.Seeked (");
  };
  // The long file does not end during these steps, whose waits are shorter: each Seeked is the
  // step's own.
  ASSERT_EQ(Playerctl({"open", FileUri(*music_ / "long.mp3")}), "");
  ASSERT_EQ(WaitForPlayerctl({"metadata", "xesam:title"}, "long"), "long");
  EXPECT_EQ(monitor.CountLines("Player.Seeked ("), 0) << "opening a file is no jump\n"
                                                      << monitor.Text();
  // Seek itself: playerctl's "position 1+" is a SetPosition.
  ASSERT_EQ(CallPlayer("org.mpris.MediaPlayer2.Player.Seek", {"1000000"}), "()");
  seekedOnceMore("at a seek by an offset");
  ASSERT_EQ(CallPlayer("org.mpris.MediaPlayer2.Player.Seek", {"30000000"}), "()");
  seekedOnceMore("at a seek past the end");
  ASSERT_EQ(Playerctl({"next"}), "");
  seekedOnceMore("at Next");
  ASSERT_EQ(Playerctl({"previous"}), "");
  seekedOnceMore("at Previous");

  ASSERT_EQ(Playerctl({"open", FileUri(*music_ / "one.mp3")}), "");
  ASSERT_EQ(WaitForPlayerctl({"metadata", "xesam:title"}, "one"), "one");
  seekedOnceMore("at the repeat");

  const std::streamoff beforeVolume = monitor.End();
  ASSERT_EQ(Playerctl({"volume", "0.5"}), "");
  const std::optional<std::string> change =
      monitor.WaitForLine({"PropertiesChanged", "'Volume'"}, beforeVolume);
  ASSERT_TRUE(change) << monitor.Text();
  for (const char* unchanged : {"PlaybackStatus", "Metadata", "CanPlay", "LoopStatus"}) {
    EXPECT_EQ(change->find(unchanged), std::string::npos) << unchanged << " in " << *change;
  }

  for (const char* name : {"a.mp3", "b.mp3"}) e2e::MakeToneMp3(*music_ / name, 440, 3.0);
  fs::remove(*music_ / "one.mp3");
  fs::remove(*music_ / "long.mp3");
  ASSERT_NO_FATAL_FAILURE(MusicBox(music_->Path()));
  ASSERT_EQ(WaitForPlayerctl({"metadata", "xesam:title"}, "a"), "a");
  const std::string first = Playerctl({"metadata", "mpris:trackid"});
  ASSERT_EQ(Playerctl({"next"}), "");
  ASSERT_EQ(WaitForPlayerctl({"metadata", "xesam:title"}, "b"), "b");
  const std::string second = Playerctl({"metadata", "mpris:trackid"});
  ASSERT_EQ(Playerctl({"next"}), "");
  ASSERT_EQ(WaitForPlayerctl({"metadata", "xesam:title"}, "a"), "a");
  const std::string third = Playerctl({"metadata", "mpris:trackid"});
  EXPECT_NE(first, second);
  EXPECT_NE(second, third);
  EXPECT_NE(first, third) << "the first entry again is another entry of the list";
}

}  // namespace
}  // namespace linux_e2e
