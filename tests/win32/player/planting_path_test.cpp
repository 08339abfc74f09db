// Windows looks for a bare module name in the current folder and on PATH, among other places.
// The player must take "elamp.esp" from its own folder only; the controls show that the planted
// copies would indeed have been found by the system's search order.
#include <windows.h>

#include <string>

#include "player/module_loader.h"
#include "player_test_support.h"
#include "scratch_folder.h"

namespace player_tests {
namespace {

namespace fs = std::filesystem;

void PlantMarkedModule(const fs::path& folder) {
  fs::copy_file(ModulePath(Variant::kLeavesMark), folder / "elamp.esp",
                fs::copy_options::overwrite_existing);
}

// PATH with one folder put first, for as long as the object lives.
class PathWithFolderFirst {
 public:
  explicit PathWithFolderFirst(const fs::path& folder) {
    const DWORD length = GetEnvironmentVariableW(L"PATH", nullptr, 0);
    previous_.resize(length);
    if (length > 0) {
      GetEnvironmentVariableW(L"PATH", previous_.data(), length);
      previous_.resize(length - 1);
    }
    SetEnvironmentVariableW(L"PATH", (folder.wstring() + L";" + previous_).c_str());
  }
  ~PathWithFolderFirst() { SetEnvironmentVariableW(L"PATH", previous_.c_str()); }
  PathWithFolderFirst(const PathWithFolderFirst&) = delete;
  PathWithFolderFirst& operator=(const PathWithFolderFirst&) = delete;

 private:
  std::wstring previous_;
};

// What a plain LoadLibraryW("elamp.esp") finds: proves that a planted copy is reachable.
bool SystemSearchLoadsElamp() {
  HMODULE module = LoadLibraryW(L"elamp.esp");
  if (!module) return false;
  FreeLibrary(module);
  return true;
}

class PlantingOnWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(fs::exists(elsounds::ModuleLocation("elamp.esp")))
        << "the test program's folder must hold no elamp.esp";
  }
};

TEST_F(PlantingOnWindows, AModuleOnThePathIsNotLoaded) {
  ScratchFolder planted("planted-path");
  ScratchFolder elsewhere("elsewhere");
  PlantMarkedModule(planted.path());
  CurrentFolder inElsewhere(elsewhere.path());
  PathWithFolderFirst path(planted.path());

  TElPlayer player;
  player.SetPathToDLL("elamp.esp");
  EXPECT_EQ(RaisedCode([&] { player.InitModule(); }), ES_ERR_LOAD);
  EXPECT_FALSE(planted.HasMark());

  ASSERT_TRUE(SystemSearchLoadsElamp()) << "the control: PATH is searched by LoadLibraryW";
  EXPECT_TRUE(planted.HasMark());
}

TEST_F(PlantingOnWindows, AModuleInTheCurrentFolderIsNotLoaded) {
  ScratchFolder planted("planted-cwd-win");
  PlantMarkedModule(planted.path());
  CurrentFolder inPlanted(planted.path());

  TElPlayer player;
  player.SetPathToDLL("elamp.esp");
  EXPECT_EQ(RaisedCode([&] { player.InitModule(); }), ES_ERR_LOAD);
  EXPECT_FALSE(planted.HasMark());

  ASSERT_TRUE(SystemSearchLoadsElamp()) << "the control: the current folder is searched";
  EXPECT_TRUE(planted.HasMark());
}

TEST(ModuleLocationOnWindows, DriveAndUncPathsAreAbsoluteOthersAreNot) {
  EXPECT_TRUE(elsounds::IsAbsoluteModulePath("C:\\engines\\elamp.esp"));
  EXPECT_TRUE(elsounds::IsAbsoluteModulePath("z:/engines/elamp.esp"));
  EXPECT_TRUE(elsounds::IsAbsoluteModulePath("\\\\server\\share\\elamp.esp"));
  EXPECT_FALSE(elsounds::IsAbsoluteModulePath("elamp.esp"));
  EXPECT_FALSE(elsounds::IsAbsoluteModulePath("C:elamp.esp"));  // relative to C:'s current folder
  EXPECT_FALSE(elsounds::IsAbsoluteModulePath("\\elamp.esp"));  // relative to the current drive
  EXPECT_FALSE(elsounds::IsAbsoluteModulePath("engines\\elamp.esp"));
}

TEST(ModuleLocationOnWindows, AModuleWithANonAsciiNameLoads) {
  ScratchFolder folder("unicode");
  const fs::path name(u8"\u0434\u0432\u0438\u0436\u043e\u043a-\u97f3.esp");
  fs::copy_file(ModulePath(Variant::kFull), folder.path() / name);
  const std::u8string utf8 = (folder.path() / name).u8string();
  const std::string path(utf8.begin(), utf8.end());
  TElPlayer player;
  player.SetPathToDLL(path);
  EXPECT_NO_THROW(player.InitModule());
  EXPECT_EQ(player.ModuleName(), RECORDING_NAME);
  player.DeInitModule();
}

}  // namespace
}  // namespace player_tests
