// The installer a Windows user may take instead of the zip, seen through Windows' own tools on a
// Wine prefix made for the case from nothing: msiexec installs it silently for the user, the
// Start menu shortcut and the "Apps & features" entry are there, the program the shortcut starts
// plays a file, AUTOSTART=1 puts the start at log-in, a newer version replaces it, and its
// removal leaves the prefix's files and registry as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "harness/environment.h"
#include "harness/fresh_wine_prefix.h"
#include "harness/heard_tones.h"
#include "harness/media.h"
#include "harness/pinewink_app.h"
#include "harness/process.h"
#include "harness/release_zip.h"
#include "harness/scoped_environment.h"
#include "harness/sink_recorder.h"
#include "harness/stated_start.h"
#include "harness/windows_installer.h"
#include "harness/wine_paths.h"

namespace e2e {
namespace {

constexpr char kShortcut[] =
    "users/root/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Pinewink Player.lnk";
constexpr char kRunKey[] =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\\\"Pinewink Player\"=";

// What is in `after` and not in `before`.
std::vector<std::string> Added(const std::set<std::string>& before,
                               const std::set<std::string>& after) {
  std::vector<std::string> added;
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                      std::back_inserter(added));
  return added;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "\n  " + line;
  return text;
}

// What the system writes into the registry on its own while the case runs the program, and
// keeps: the sound devices a program opened (Wine's mmdevapi and winepulse), the folder the open
// dialog was last used in, and the network cards Wine lists when its network service starts.
bool WrittenByTheSystem(const std::string& value) {
  for (const char* key :
       {"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\MMDevices\\",
        "HKEY_CURRENT_USER\\Software\\Wine\\Drivers\\winepulse.drv\\",
        "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\",
        "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards\\"}) {
    if (value.rfind(key, 0) == 0) return true;
  }
  return false;
}

// The Linux path of a "C:\..." path of the prefix.
std::filesystem::path OnDriveC(std::string windowsPath) {
  if (windowsPath.rfind("C:\\", 0) != 0) throw std::runtime_error("not on C: " + windowsPath);
  std::replace(windowsPath.begin(), windowsPath.end(), '\\', '/');
  return DriveC() / windowsPath.substr(3);
}

TEST(WindowsInstaller, HoldsTheReleasesFilesAndItsLicences) {
  const CommandResult files = e2e::Run({"msiinfo", "export", ReleaseMsi().string(), "File"});
  ASSERT_TRUE(files.Succeeded()) << files.err;
  // After three header lines, a row per file: File, Component_, FileName ("SHORT|long name")...
  std::vector<std::string> names;
  std::istringstream lines(files.out);
  std::string line;
  for (int header = 0; header < 3 && std::getline(lines, line); ++header) {
  }
  while (std::getline(lines, line)) {
    std::vector<std::string> columns;
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, '\t');) columns.push_back(field);
    if (columns.size() < 3) continue;
    std::string name = columns[2];
    if (size_t bar = name.find('|'); bar != std::string::npos) name = name.substr(bar + 1);
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  std::vector<std::string> zipped = ZipEntries(ReleaseZip());
  std::sort(zipped.begin(), zipped.end());
  EXPECT_EQ(names, zipped);
}

TEST(WindowsInstaller, InstallsForTheUserPlaysStartsAtLogInUpgradesAndGoesWithoutATrace) {
  E2E_REQUIRE_SOUND();
  const std::filesystem::path msi = ReleaseMsi();
  ScratchFolder work(ArtifactDir() / "installers");
  const std::filesystem::path newer = work / "pinewink-1.0.1-win32.msi";
  BuildInstaller(ReleaseZip(), "1.0.1", newer);
  ScratchFolder music(ArtifactDir() / "music");
  MakeToneMp3(music / "tone.mp3", 523, 1.5);
  Driver driver;
  EnterStatedStart(driver, "pinewink.exe");
  // Wine's menu builder would copy the Start menu into the Linux desktop's menus, outside the
  // prefix: a Wine matter, not the installer's.
  ScopedEnvironment noMenus("WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d");
  FreshWinePrefix prefix(ArtifactDir() / "prefix");
  const std::set<std::string> filesBefore = DriveCEntries();
  const std::set<std::string> registryBefore = RegistryValues();

  ASSERT_EQ(Msiexec("/i", msi, "AUTOSTART=1"), 0);
  ASSERT_TRUE(std::filesystem::exists(DriveC() / kShortcut)) << "no Start menu shortcut";
  const std::optional<std::string> target = ShortcutTarget(DriveC() / kShortcut);
  ASSERT_TRUE(target);
  EXPECT_EQ(*target, "C:\\users\\root\\AppData\\Local\\Programs\\Pinewink Player\\pinewink.exe");
  int entries = 0;
  std::set<std::string> entry = UninstallEntry("Pinewink Player", &entries);
  EXPECT_EQ(entries, 1);
  for (const char* value : {"DisplayVersion=1.0", "Publisher=Pinewink Player developers",
                            "URLInfoAbout=https://pinewink.example/"}) {
    EXPECT_TRUE(entry.count(value)) << value << " is not in the entry:" << Lines({entry.begin(), entry.end()});
  }
  std::set<std::string> registry = RegistryValues();
  EXPECT_TRUE(registry.count(kRunKey + std::string("\"\\\"") + "C:\\\\users\\\\root\\\\AppData\\\\Local\\\\Programs\\\\Pinewink Player\\\\pinewink.exe" + "\\\"\""))
      << "the start at log-in:" << Lines(Added(registryBefore, registry));

  {
    // The program the shortcut starts plays a file.
    SinkRecorder recorder(NullSink(), ArtifactDir() / "sink.raw");
    Pinewink program(driver, OnDriveC(*target).parent_path());
    WindowQuery tree = WindowQuery::WithTitle(kTreeTitle, true);
    tree.pid = program.App().WindowsPid();
    std::optional<ErrorBox> box;
    WaitUntil([&] { return (box = program.CurrentErrorBox()) || driver.FindWindow(tree); });
    ASSERT_FALSE(box) << "at start-up: " << box->text;
    WaitForQuietScreen(driver, *tree.pid);
    program.PlayFile(WindowsPath(music / "tone.mp3"));
    std::vector<HeardTone> tones;
    WaitUntil([&] { return (tones = HeardTones(recorder.SoFar())).size() >= 2; });
    ASSERT_FALSE(tones.empty()) << "nothing was heard";
    EXPECT_TRUE(SamePitch(tones[0].frequency, 523)) << Describe(tones);
    program.Choose(MenuItem::kExit);
    ASSERT_TRUE(program.App().WaitForExit(10s)) << "still running 10 s after \"Exit\"";
  }

  // The newer version replaces the first, and keeps its start at log-in.
  ASSERT_EQ(Msiexec("/i", newer), 0);
  entry = UninstallEntry("Pinewink Player", &entries);
  EXPECT_EQ(entries, 1) << "both versions are listed";
  EXPECT_TRUE(entry.count("DisplayVersion=1.0.1")) << Lines({entry.begin(), entry.end()});
  EXPECT_TRUE(std::filesystem::exists(DriveC() / kShortcut));
  EXPECT_TRUE(std::filesystem::exists(OnDriveC(*target)));
  registry = RegistryValues();
  EXPECT_TRUE(std::any_of(registry.begin(), registry.end(),
                          [](const std::string& v) { return v.rfind(kRunKey, 0) == 0; }))
      << "the upgrade lost the start at log-in";

  // Removed, it leaves the files and the registry as they were.  The folders that stay are the
  // system's own (its installer's caches, the user's folder for programs), empty.
  ASSERT_EQ(Msiexec("/x", newer), 0);
  std::vector<std::string> filesLeft = Added(filesBefore, DriveCEntries());
  const std::vector<std::string> systemFolders{"users/root/AppData/Local/Programs",
                                               "users/root/AppData/Roaming/Microsoft/Installer",
                                               "windows/Installer"};
  std::erase_if(filesLeft, [&](const std::string& left) {
    return std::find(systemFolders.begin(), systemFolders.end(), left) != systemFolders.end() &&
           std::filesystem::is_empty(DriveC() / left);
  });
  EXPECT_TRUE(filesLeft.empty()) << "left on C:" << Lines(filesLeft);
  registry = RegistryValues();
  std::vector<std::string> left = Added(registryBefore, registry);
  std::vector<std::string> gone = Added(registry, registryBefore);
  std::erase_if(left, WrittenByTheSystem);
  std::erase_if(gone, WrittenByTheSystem);
  EXPECT_TRUE(left.empty()) << "left in the registry:" << Lines(left);
  EXPECT_TRUE(gone.empty()) << "gone from the registry:" << Lines(gone);
}

}  // namespace
}  // namespace e2e
