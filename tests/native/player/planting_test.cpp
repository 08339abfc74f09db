// The module is taken from the program's own folder only: a module of the same name in the
// current folder must never be loaded.
#include <filesystem>

#include "player/module_loader.h"
#include "player_test_support.h"
#include "scratch_folder.h"

namespace player_tests {
namespace {

namespace fs = std::filesystem;

// Copied beside the test program by the build (see CMakeLists.txt).
constexpr const char* kBesideProgram = PLAYER_TEST_MODULE_BESIDE_PROGRAM;

// Checks where a module path leads: absolute paths stay as they are, others are joined to the
// program's folder. A module that leaves a mark when loaded is copied into a scratch folder, which
// is then made the current one; no mark afterwards means the copy was not loaded. One test loads
// such a copy by its absolute path to show that the mark does appear, without which its absence
// would prove nothing.
void PlantMarkedModule(const fs::path& folder, const std::string& name) {
  fs::copy_file(ModulePath(Variant::kLeavesMark), folder / name,
                fs::copy_options::overwrite_existing);
}

TEST(ModuleLocation, KeepsAbsolutePathsAndPutsOthersInTheProgramsFolder) {
  const std::string absolute = ModulePath(Variant::kFull);
  EXPECT_EQ(elsounds::ModuleLocation(absolute), absolute);

  const std::string folder = elsounds::ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(elsounds::IsAbsoluteModulePath(folder));
  EXPECT_EQ(elsounds::ModuleLocation("elamp.esp"), folder + "/elamp.esp");
  EXPECT_EQ(elsounds::ModuleLocation(""), "");
}

TEST(ModuleLocation, TheMarkerVariantMarksWhenItIsLoaded) {
  ScratchFolder folder("marked");
  PlantMarkedModule(folder.path(), "marked.esp");
  TElPlayer player;
  player.SetPathToDLL((folder.path() / "marked.esp").string());
  player.InitModule();  // a full module: it initialises
  EXPECT_TRUE(folder.HasMark());
  player.DeInitModule();
}

TEST(Planting, AModuleInTheCurrentFolderIsNotLoaded) {
  // A module there would load, and the ES_ERR_LOAD expected below would never be raised.
  ASSERT_FALSE(fs::exists(elsounds::ModuleLocation("elamp.esp")))
      << "the test program's folder must hold no elamp.esp";
  ScratchFolder planted("planted-cwd");
  PlantMarkedModule(planted.path(), "elamp.esp");
  // Declared after the scratch folder, so the old current folder is restored before the scratch
  // folder is removed.
  CurrentFolder inPlanted(planted.path());

  TElPlayer player;
  player.SetPathToDLL("elamp.esp");
  EXPECT_EQ(RaisedCode([&] { player.InitModule(); }), ES_ERR_LOAD);
  EXPECT_FALSE(planted.HasMark());
}

TEST(Planting, TheProgramsFolderWinsOverTheCurrentFolder) {
  ScratchFolder planted("planted-beside");
  PlantMarkedModule(planted.path(), kBesideProgram);
  // Bound to the copy beside the program, whose log shows that this one was loaded.
  RecordingModule recorder(elsounds::ModuleLocation(kBesideProgram));
  CurrentFolder inPlanted(planted.path());

  TElPlayer player;
  player.SetPathToDLL(kBesideProgram);
  player.InitModule();

  EXPECT_EQ(recorder.Calls().front(), "ESInitModule()");
  EXPECT_FALSE(planted.HasMark());
  player.DeInitModule();
}

}  // namespace
}  // namespace player_tests
