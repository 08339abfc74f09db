// Without an engine handle every method raises "Module not initialized" and does nothing else;
// assignments only store.
#include "player_test_support.h"

namespace player_tests {
namespace {

// Runs a table of player methods in three states that have no engine handle: after a refused
// start, before any module was loaded, and after DeInitModule. Each must raise the same code, and
// where a recorder is present it must have seen no call. Assignments, text properties and
// DeInitModule are the exceptions, since they work without a handle and do not raise. Each test
// clears the recorder after the set-up, so that only calls made without a handle count.
struct MethodCase {
  const char* name;
  std::function<void(TElPlayer&)> run;
};

void PrintTo(const MethodCase& c, std::ostream* os) {
  *os << c.name;
}

// GetPlayerMode and CanSetVolume belong here because they need a handle like the rest. The
// arguments are arbitrary, as the missing handle must be noticed before they are used.
const MethodCase kMethods[] = {
    {"GetPlayerMode", [](TElPlayer& p) { p.GetPlayerMode(); }},
    {"Open", [](TElPlayer& p) { p.Open(); }},
    {"InitStream", [](TElPlayer& p) { p.InitStream(); }},
    {"Play", [](TElPlayer& p) { p.Play(); }},
    {"Stop", [](TElPlayer& p) { p.Stop(); }},
    {"Pause", [](TElPlayer& p) { p.Pause(); }},
    {"Resume", [](TElPlayer& p) { p.Resume(); }},
    {"Close", [](TElPlayer& p) { p.Close(); }},
    {"GetPosition", [](TElPlayer& p) { p.GetPosition(); }},
    {"SetPosition", [](TElPlayer& p) { p.SetPosition(1); }},
    {"GetSize", [](TElPlayer& p) { p.GetSize(); }},
    {"GetVolume", [](TElPlayer& p) { p.GetVolume(); }},
    {"SetVolume", [](TElPlayer& p) { p.SetVolume(1); }},
    {"CanSetVolume", [](TElPlayer& p) { p.CanSetVolume(); }},
    {"ApplyBuffers", [](TElPlayer& p) { p.ApplyBuffers(); }},
    {"GetInfo", [](TElPlayer& p) { p.GetInfo(); }},
};

// The strongest place to check "nothing else": a player whose module is loaded and bound but
// whose ESInitModule returned 0, so that any stray call would reach the recorder.
class WithoutHandle : public ::testing::TestWithParam<MethodCase> {};

TEST_P(WithoutHandle, RaisesModuleNotInitializedAndCallsNothing) {
  RecordingModule recorder(ModulePath(Variant::kInitReturnsZero));
  TElPlayer player;
  player.SetPathToDLL(ModulePath(Variant::kInitReturnsZero));
  // InitModule raises the same code as the methods under test, so it is checked separately here
  // and cannot be mistaken for their failure.
  EXPECT_EQ(RaisedCode([&] { player.InitModule(); }), ES_ERR_NOT_INITIALIZED);
  recorder.ClearCalls();

  try {
    GetParam().run(player);
    FAIL() << "no exception";
  } catch (const TElSException& e) {
    EXPECT_EQ(e.ErrorCode(), ES_ERR_NOT_INITIALIZED);
    EXPECT_STREQ(e.what(), "Module not initialized");
  }
  // Even ESLastError is absent: the code comes from the player itself, not from the engine.
  EXPECT_EQ(recorder.Calls(), Calls{});
}

// No module was loaded here, so there are no engine entries to call; the handle has to be checked
// before anything else.
TEST_P(WithoutHandle, RaisesOnAPlayerThatNeverLoadedAModule) {
  TElPlayer player;
  EXPECT_EQ(RaisedCode([&] { GetParam().run(player); }), ES_ERR_NOT_INITIALIZED);
}

// The player had a working handle once. DeInitModule must reset it, or the methods would call into
// a module that has been unloaded.
TEST_P(WithoutHandle, RaisesAgainAfterDeInitModule) {
  RecordingModule recorder;
  TElPlayer player;
  player.SetPathToDLL(ModulePath(Variant::kFull));
  player.InitModule();
  player.DeInitModule();
  // Drops the calls of the start and the shutdown, both of which reached the engine.
  recorder.ClearCalls();

  EXPECT_EQ(RaisedCode([&] { GetParam().run(player); }), ES_ERR_NOT_INITIALIZED);
  EXPECT_EQ(recorder.Calls(), Calls{});
}

INSTANTIATE_TEST_SUITE_P(Player, WithoutHandle, ::testing::ValuesIn(kMethods),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WithoutHandle, AssignmentsOnlyStore) {
  RecordingModule recorder(ModulePath(Variant::kInitReturnsZero));
  TElPlayer player;
  player.SetPathToDLL(ModulePath(Variant::kInitReturnsZero));
  EXPECT_THROW(player.InitModule(), TElSException);
  recorder.ClearCalls();

  // With a handle, each of these would be sent to the engine and could be refused; without one,
  // the value is stored and no exception comes.
  player.SetInputMode(elsounds::imCallback);
  player.SetInputName("a.mp3");
  player.SetOutputMode(elsounds::omFile);
  player.SetOutputName("o.wav");
  player.SetPriority(15);
  player.SetOutputDevNum(1);
  player.SetOutputDevice("sink");
  player.SetStartPos(5);
  player.SetEndPos(6);

  // The module is bound, so a setter that skipped the handle check would show up in this list.
  EXPECT_EQ(recorder.Calls(), Calls{});
  EXPECT_EQ(player.InputMode(), elsounds::imCallback);
  EXPECT_EQ(player.InputName(), "a.mp3");
  EXPECT_EQ(player.OutputMode(), elsounds::omFile);
  EXPECT_EQ(player.OutputName(), "o.wav");
  EXPECT_EQ(player.Priority(), 15);
  EXPECT_EQ(player.OutputDevNum(), 1);
  EXPECT_EQ(player.OutputDevice(), "sink");
  EXPECT_EQ(player.StartPos(), 5);
  EXPECT_EQ(player.EndPos(), 6);
}

TEST(WithoutHandle, TextsGiveTheirFallbacksWithoutAsking) {
  RecordingModule recorder(ModulePath(Variant::kInitReturnsZero));
  TElPlayer player;
  player.SetPathToDLL(ModulePath(Variant::kInitReturnsZero));
  EXPECT_THROW(player.InitModule(), TElSException);
  recorder.ClearCalls();

  // The module name falls back to a readable text while the other three fall back to empty
  // strings, and none of them raises as the methods do.
  EXPECT_EQ(player.ModuleName(), "(Module not initialized)");
  EXPECT_EQ(player.Extensions(), "");
  EXPECT_EQ(player.About(), "");
  EXPECT_EQ(player.Version(), "");
  EXPECT_EQ(recorder.Calls(), Calls{});
  // A player that never loaded a module gives the same text as one whose engine refused to start.
  EXPECT_EQ(TElPlayer().ModuleName(), "(Module not initialized)");
}

TEST(WithoutHandle, DeInitModuleNeverRaises) {
  TElPlayer player;
  EXPECT_NO_THROW(player.DeInitModule());
  // The second call shows that shutting down can be repeated, so callers need not track whether it
  // has already happened.
  EXPECT_NO_THROW(player.DeInitModule());
}

}  // namespace
}  // namespace player_tests
