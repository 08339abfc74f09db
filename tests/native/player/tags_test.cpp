// The open file's tags, read from the engine only when asked: each field through the two-call
// query; "" from a module without the optional
// entry (which loads and plays all the same), without an engine, or when the engine refuses.
#include "player_test_support.h"

namespace player_tests {
namespace {

TEST_F(InitialisedPlayer, TagsAreTheEnginesOwnAndAskedForOnlyWhenRead) {
  recorder.SetText("ESGetTag0", "Песня");
  recorder.SetText("ESGetTag1", "Alpha Band");
  recorder.ClearCalls();
  EXPECT_EQ(player.Tag(ES_TAG_TITLE), "Песня");
  EXPECT_EQ(player.Tag(ES_TAG_ARTIST), "Alpha Band");
  EXPECT_EQ(player.Tag(ES_TAG_ALBUM), "");
  EXPECT_EQ(recorder.Calls(),
            (Calls{"ESGetTag0(null,0)", "ESGetTag0(buf,11)", "ESGetTag1(null,0)",
                   "ESGetTag1(buf,11)", "ESGetTag2(null,0)", "ESGetTag2(buf,1)"}));
}

TEST_F(InitialisedPlayer, AFaultyAnswerIsNoTag) {
  recorder.SetText("ESGetTag0", "Title");
  recorder.SetTextFault("ESGetTag0", RECORDING_TEXT_SECOND_CALL_FAILS);
  EXPECT_EQ(player.Tag(ES_TAG_TITLE), "");
  recorder.SetTextFault("ESGetTag0", RECORDING_TEXT_LENGTH_NEGATIVE);
  EXPECT_EQ(player.Tag(ES_TAG_TITLE), "");
}

TEST(Tags, AreEmptyFromAModuleWithoutTheEntryAndWithoutAnEngine) {
  RecordingModule recorder(ModulePath(Variant::kWithoutESGetTag));
  TElPlayer player;
  EXPECT_EQ(player.Tag(ES_TAG_TITLE), "");
  player.SetPathToDLL(ModulePath(Variant::kWithoutESGetTag));
  ASSERT_NO_THROW(player.InitModule()) << "the entry is optional";
  player.SetInputName("a.mp3");
  ASSERT_NO_THROW(player.Open());
  EXPECT_EQ(player.Tag(ES_TAG_TITLE), "");
}

}  // namespace
}  // namespace player_tests
