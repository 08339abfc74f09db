// Refused modules (10), an engine that will not start (11), and how long a module stays loaded.
#include <filesystem>
#include <fstream>

#include "player_test_support.h"

namespace player_tests {
namespace {

namespace fs = std::filesystem;

// Follows a module from loading to unloading, with the outcome seen as the raised code, the engine
// handle and whether the file is still loaded. A module that loads but is refused stays loaded
// until DeInitModule or the player's destruction, although the handle is 0 all the while. Files
// that cannot be loaded raise the load failure, and the last tests cover a normal shutdown and the
// manager that frees its players.
struct RefusedCase {
  const char* name;
  Variant variant;
  int code;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.name;
}

// Three modules each lack one entry and fail with the load code, even where the missing entry is
// one that is not called. The fourth has its entries but its ESInitModule returns 0, which gives
// the other code.
const RefusedCase kRefused[] = {
    {"WithoutFirstEntry", Variant::kWithoutESInitModule, ES_ERR_LOAD},
    {"WithoutAnUncalledEntry", Variant::kWithoutESGetVersion, ES_ERR_LOAD},
    {"WithoutLastEntry", Variant::kWithoutESLastError, ES_ERR_LOAD},
    {"InitReturnsZero", Variant::kInitReturnsZero, ES_ERR_NOT_INITIALIZED},
};

class RefusedModule : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedModule, RaisesItsCodeAndStaysLoadedUntilDeInitModule) {
  const std::string path = ModulePath(GetParam().variant);
  // If an earlier test had left the module loaded, the checks below would prove nothing about this
  // player.
  ASSERT_FALSE(recording::IsModuleLoaded(path));
  TElPlayer player;
  player.SetPathToDLL(path);

  EXPECT_EQ(RaisedCode([&] { player.InitModule(); }), GetParam().code);
  EXPECT_EQ(player.EngineHandle(), 0u);
  // Loaded and initialised are separate states: the handle is 0 here while the file is still held,
  // so a zero handle must not make DeInitModule skip the unloading.
  EXPECT_FALSE(player.Initialized());
  EXPECT_TRUE(recording::IsModuleLoaded(path));

  player.DeInitModule();
  EXPECT_FALSE(recording::IsModuleLoaded(path));
}

TEST_P(RefusedModule, IsUnloadedWhenThePlayerIsFreed) {
  const std::string path = ModulePath(GetParam().variant);
  {
    // The inner block ends the player's life before the check, so its destructor has to do the
    // unloading without a call to DeInitModule.
    TElPlayer player;
    player.SetPathToDLL(path);
    EXPECT_THROW(player.InitModule(), TElSException);
  }
  EXPECT_FALSE(recording::IsModuleLoaded(path));
}

INSTANTIATE_TEST_SUITE_P(Player, RefusedModule, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RefusedModule, ReportsTheLoadFailureMessage) {
  TElPlayer player;
  player.SetPathToDLL(ModulePath(Variant::kWithoutESGetVersion));
  try {
    player.InitModule();
    FAIL() << "no exception";
  } catch (const TElSException& e) {
    EXPECT_STREQ(e.what(), "Failed to load or initialize decoder module");
  }
}

TEST(RefusedModule, ASecondInitModuleStillFailsCleanly) {
  const std::string path = ModulePath(Variant::kWithoutESLastError);
  TElPlayer player;
  player.SetPathToDLL(path);
  EXPECT_THROW(player.InitModule(), TElSException);
  // Loaders count how often a module is loaded. A second attempt that added a load without
  // releasing the first would leave the module in place after the single DeInitModule below.
  EXPECT_THROW(player.InitModule(), TElSException);
  player.DeInitModule();
  EXPECT_FALSE(recording::IsModuleLoaded(path));
}

// Files that are no module at all.
class UnloadableFile : public ::testing::TestWithParam<const char*> {};

TEST_P(UnloadableFile, RaisesLoadFailure) {
  // The folder carries the case's name, so the clean-up of one case cannot remove the files of
  // another.
  const fs::path folder =
      fs::temp_directory_path() / ("pinewink-player-unloadable-" + std::string(GetParam()));
  fs::create_directories(folder);
  const fs::path garbage = folder / "garbage.esp";
  std::ofstream(garbage, std::ios::binary) << "not a module at all";
  const fs::path empty = folder / "empty.esp";
  // Opening the stream is what creates the file; nothing is written, so it has length zero.
  std::ofstream(empty, std::ios::binary).flush();

  const std::string name = GetParam();
  // Both files are made for every case, and the parameter only chooses which path is tried.
  // "missing" names a file that was not created.
  const std::string path = name == "garbage"   ? garbage.string()
                           : name == "empty"   ? empty.string()
                           : name == "folder"  ? folder.string()
                           : name == "missing" ? (folder / "missing.esp").string()
                                               : std::string();
  TElPlayer player;
  player.SetPathToDLL(path);
  EXPECT_EQ(RaisedCode([&] { player.InitModule(); }), ES_ERR_LOAD);
  EXPECT_EQ(player.EngineHandle(), 0u);
  EXPECT_EQ(player.ModuleName(), "(Module not initialized)");
  // Shutting down must also work when no module was ever loaded.
  EXPECT_NO_THROW(player.DeInitModule());
  fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Player, UnloadableFile,
                         ::testing::Values("missing", "garbage", "empty", "folder", "noname"));

TEST(DeInitModule, EndsTheEngineThenUnloadsTheModule) {
  const std::string path = ModulePath(Variant::kFull);
  TElPlayer player;
  player.SetPathToDLL(path);
  {
    // The recorder goes out of scope before the loaded check, so that check runs with the player
    // alone.
    RecordingModule recorder;
    player.InitModule();
    recorder.ClearCalls();
    player.DeInitModule();
    EXPECT_EQ(recorder.Calls(), Calls{Call("ESDeInitModule")});
  }
  EXPECT_EQ(player.EngineHandle(), 0u);
  EXPECT_FALSE(recording::IsModuleLoaded(path));
}

TEST(DeInitModule, NeverRaisesEvenWhenTheEngineRefuses) {
  RecordingModule recorder;
  // Set before InitModule, but it takes effect only at shutdown, because it names the shutdown
  // entry alone.
  recorder.Fail("ESDeInitModule", ES_ERR_INTERNAL);
  TElPlayer player;
  player.SetPathToDLL(ModulePath(Variant::kFull));
  player.InitModule();
  recorder.ClearCalls();

  EXPECT_NO_THROW(player.DeInitModule());
  EXPECT_EQ(recorder.Calls(), Calls{Call("ESDeInitModule")});  // not even ESLastError
  EXPECT_EQ(player.EngineHandle(), 0u);
  EXPECT_NO_THROW(player.DeInitModule());
  // The handle is already 0 at the second DeInitModule, so the engine is not called again and the
  // count stays at one.
  EXPECT_EQ(recorder.Calls().size(), 1u);
}

TEST(PlayerMan, FreeingItDeInitialisesEveryPlayerWithAHandle) {
  const std::string path = ModulePath(Variant::kFull);
  // Declared outside the block so that it outlives the manager and can still report the calls made
  // while the manager was destroyed.
  RecordingModule recorder;
  {
    elsounds::TElPlayerMan manager;
    // The test never deletes this pointer: the player belongs to the manager and must not be used
    // after the block.
    TElPlayer* player = manager.AddPlayer();
    ASSERT_EQ(manager.PlayerCount(), 1);
    EXPECT_EQ(manager.Player(0), player);
    player->SetPathToDLL(path);
    player->InitModule();
    recorder.ClearCalls();
  }
  EXPECT_EQ(recorder.Calls(), Calls{Call("ESDeInitModule")});
}

TEST(PlayerMan, FreeingAPlayerWithoutAHandleCallsNothing) {
  // The recorder gets the same variant's path as the player, so it listens to the module the
  // player really loads.
  RecordingModule recorder(ModulePath(Variant::kInitReturnsZero));
  {
    elsounds::TElPlayerMan manager;
    TElPlayer* player = manager.AddPlayer();
    player->SetPathToDLL(ModulePath(Variant::kInitReturnsZero));
    EXPECT_THROW(player->InitModule(), TElSException);
    recorder.ClearCalls();
  }
  // ESInitModule gave no handle, so there is nothing to end and ESDeInitModule must not be called.
  EXPECT_EQ(recorder.Calls(), Calls{});
}

}  // namespace
}  // namespace player_tests
