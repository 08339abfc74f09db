// The zip a Windows user downloads: it holds the program, its engine, the decoder, a README and
// the licence notices, and nothing else; unpacked far from the build tree and started from there
// on a Wine prefix that has never seen the program, it plays the file the user chooses and leaves
// nothing beside itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "harness/environment.h"
#include "harness/fresh_wine_prefix.h"
#include "harness/heard_tones.h"
#include "harness/media.h"
#include "harness/pinewink_app.h"
#include "harness/release_zip.h"
#include "harness/sink_recorder.h"
#include "harness/stated_start.h"
#include "harness/wine_paths.h"

namespace e2e {
namespace {

TEST(ReleaseZip, HoldsTheProgramItsEngineTheDecoderTheReadmeAndTheLicencesSideBySide) {
  std::vector<std::string> names = ZipEntries(ReleaseZip());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"LICENSE-libmpg123.txt", "LICENSE-mingw-w64.txt",
                                             "LICENSE.txt", "README.txt", "elamp.esp",
                                             "libmpg123-0.dll", "pinewink.exe"}));
}

TEST(ReleaseZip, UnpackedFarFromTheBuildTreeItStartsOnANewPrefixAndPlaysTheChosenFile) {
  E2E_REQUIRE_SOUND();
  UnpackedRelease release(ReleaseZip());
  ScratchFolder music(ArtifactDir() / "music");
  MakeToneMp3(music / "tone.mp3", 523, 1.5);
  Driver driver;
  // An earlier case's program lives in the test environment's prefix, out of sight of the new one.
  EnterStatedStart(driver, "pinewink.exe");
  FreshWinePrefix prefix(ArtifactDir() / "prefix");
  SinkRecorder recorder(NullSink(), ArtifactDir() / "sink.raw");
  Pinewink program(driver, release.Folder());

  // The tree shows with no box before it: a piece missing from the zip would be named in one.
  WindowQuery tree = WindowQuery::WithTitle(kTreeTitle, true);
  tree.pid = program.App().WindowsPid();
  std::optional<ErrorBox> box;
  WaitUntil([&] { return (box = program.CurrentErrorBox()) || driver.FindWindow(tree); });
  ASSERT_FALSE(box) << "at start-up: " << box->text;
  ASSERT_TRUE(driver.FindWindow(tree)) << "the tree did not show";
  WaitForQuietScreen(driver, *tree.pid);
  program.PlayFile(WindowsPath(music / "tone.mp3"));

  std::vector<HeardTone> tones;
  WaitUntil([&] {
    tones = HeardTones(recorder.SoFar());
    return tones.size() >= 2;  // the first play is whole once the repeat has begun the next
  });
  ASSERT_FALSE(tones.empty()) << "nothing was heard";
  EXPECT_TRUE(SamePitch(tones[0].frequency, 523)) << Describe(tones);
  EXPECT_NEAR(tones[0].Duration(), 1.5 * PlaysIn(tones[0], 1.5), 0.1) << Describe(tones);
  EXPECT_FALSE(program.CurrentErrorBox());

  // It keeps nothing: once it has ended, its folder holds what the zip brought and no more.
  program.Choose(MenuItem::kExit);
  ASSERT_TRUE(program.App().WaitForExit(10s)) << "still running 10 s after \"Exit\"";
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(release.Folder())) {
    left.push_back(entry.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  std::vector<std::string> unpacked = ZipEntries(ReleaseZip());
  std::sort(unpacked.begin(), unpacked.end());
  EXPECT_EQ(left, unpacked);
}

}  // namespace
}  // namespace e2e
