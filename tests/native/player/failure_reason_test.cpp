// The engine's reason for its last failure, read only when asked: from a module that has the
// optional entry, "" from one that lacks it (which loads and plays all the same) or without an
// engine.
#include "player_test_support.h"

namespace player_tests {
namespace {

TEST_F(InitialisedPlayer, TheReasonIsTheEnginesOwnAndAskedForOnlyWhenRead) {
  recorder.Fail("ESOpen", ES_ERR_INPUT);
  recorder.SetText("ESLastErrorReason", "opening the file: No such file or directory");
  EXPECT_EQ(RaisedCode([&] { player.Open(); }), ES_ERR_INPUT);
  EXPECT_EQ(recorder.Calls().back(), Call("ESLastError")) << "a failure asks for no more";

  recorder.ClearCalls();
  EXPECT_EQ(player.LastErrorReason(), "opening the file: No such file or directory");
  EXPECT_EQ(recorder.Calls(), (Calls{"ESLastErrorReason(null,0)", "ESLastErrorReason(buf,44)"}));
}

TEST(FailureReason, IsEmptyFromAModuleWithoutTheEntryAndWithoutAnEngine) {
  RecordingModule recorder(ModulePath(Variant::kWithoutESLastErrorReason));
  TElPlayer player;
  EXPECT_EQ(player.LastErrorReason(), "");
  player.SetPathToDLL(ModulePath(Variant::kWithoutESLastErrorReason));
  ASSERT_NO_THROW(player.InitModule()) << "the entry is optional";
  recorder.Fail("ESOpen", ES_ERR_INPUT);
  EXPECT_EQ(RaisedCode([&] { player.Open(); }), ES_ERR_INPUT);
  EXPECT_EQ(player.LastErrorReason(), "");
}

}  // namespace
}  // namespace player_tests
