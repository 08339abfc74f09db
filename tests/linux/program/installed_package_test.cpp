// The Debian package as a user's machine gets it, unpacked into a scratch root the way dpkg lays
// it out (dpkg -x): it declares what it needs, holds the program with its engine beside the real
// binary, the link on PATH, the desktop entry and the icons, and the program started from the
// root's bin plays with the root's own engine.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "sound_case.h"
#include "unpacked_package.h"

namespace linux_e2e {
namespace {

namespace fs = std::filesystem;

class InstalledPackage : public SoundCase {
 protected:
  void SetUp() override {
    SoundCase::SetUp();
    if (IsSkipped()) return;
    root_ = ArtifactDir() / "root";
    ASSERT_TRUE(UnpackPackage(root_));
  }

  std::string Field(const std::string& name) {
    const e2e::CommandResult field = e2e::Run({"dpkg-deb", "-f", PINEWINK_DEB, name});
    EXPECT_TRUE(field.Succeeded()) << field.err;
    return field.out;
  }

  fs::path root_;
};

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A PNG's width and height from its header chunk; {0, 0} for anything else.
std::pair<uint32_t, uint32_t> PngSize(const fs::path& file) {
  const std::string bytes = Contents(file);
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
      bytes.compare(12, 4, "IHDR") != 0)
    return {0, 0};
  auto be32 = [&](size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
    return v;
  };
  return {be32(16), be32(20)};
}

TEST_F(InstalledPackage, DeclaresWhatItNeedsAndHoldsWhatADesktopLooksFor) {
  EXPECT_EQ(Field("Package"), "pinewink\n");
  EXPECT_EQ(Field("Version"), "1.0\n");
  EXPECT_EQ(Field("Architecture"), "amd64\n");
  const std::string depends = Field("Depends");
  for (const char* needed : {"libgtk-3-0", "libmpg123-0", "libpulse0", "libc6"})
    EXPECT_NE(depends.find(needed), std::string::npos) << needed << " missing from: " << depends;

  const fs::path link = root_ / "usr/bin/pinewink";
  ASSERT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::canonical(link), fs::canonical(root_ / "usr/lib/pinewink/pinewink"));
  EXPECT_TRUE(fs::is_regular_file(root_ / "usr/lib/pinewink/elamp.esp"))
      << "the engine must lie beside the real binary";
  EXPECT_TRUE(fs::is_symlink(root_ / "usr/bin/esplay"));

  const std::string entry = Contents(root_ / "usr/share/applications/pinewink.desktop");
  for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nExec=pinewink\n",
                           "\nIcon=pinewink\n", "\nCategories=AudioVideo;Audio;Player;\n"})
    EXPECT_NE(entry.find(line), std::string::npos) << "no " << line << " in:\n" << entry;
  for (uint32_t size : {32u, 48u, 256u}) {
    const fs::path icon = root_ / "usr/share/icons/hicolor" /
                          (std::to_string(size) + "x" + std::to_string(size)) / "apps/pinewink.png";
    EXPECT_EQ(PngSize(icon), std::make_pair(size, size)) << icon;
  }
}

TEST_F(InstalledPackage, TheInstalledProgramStartsAndPlaysWithItsOwnEngine) {
  e2e::MakeToneMp3(*music_ / "tone.mp3", 880, 1.0);
  e2e::SinkRecorder recorder(std::getenv("PINEWINK_NULL_SINK"), ArtifactDir() / "sink.raw");
  program_ =
      std::make_unique<NativePinewink>(*display_, music_->Path(), root_ / "usr/bin/pinewink");
  PlayFile(*music_ / "tone.mp3");
  const std::vector<e2e::HeardTone> tones = WaitForTones(recorder, 1);
  ASSERT_FALSE(tones.empty()) << "nothing played";
  EXPECT_TRUE(e2e::SamePitch(tones[0].frequency, 880)) << e2e::Describe(tones);
  EXPECT_TRUE(program_->HasLoaded(root_ / "usr/lib/pinewink/elamp.esp"))
      << "the program did not play with the engine of its own installation";
}

}  // namespace
}  // namespace linux_e2e
