// The two failure styles: actions raise only for an engine code above 0, refused settings always
// raise (even "No error") and keep their old value.
#include "player_test_support.h"

namespace player_tests {
namespace {

// Makes chosen engine entries fail and checks what the player raises, which calls it made and what
// it remembers. Two tables of operations, actions and settings, are each crossed with a table of
// result and error codes, and every pair gets a fresh recorder and player. The single tests after
// them cover message texts and what a failure in the middle of Open or Play does to the calls that
// would follow.
struct ActionCase {
  const char* name;
  const char* entry;  // the call that fails: the operation's own entry
  std::function<void(TElPlayer&)> run;
};

// The second column must be the entry whose result decides the action, not one called on the way:
// Open and Play send settings to the engine before reaching their own entry.
const ActionCase kActions[] = {
    {"Open", "ESOpen", [](TElPlayer& p) { p.Open(); }},
    {"InitStream", "ESInitStream", [](TElPlayer& p) { p.InitStream(); }},
    {"Play", "ESPlay", [](TElPlayer& p) { p.Play(); }},
    {"Stop", "ESStop", [](TElPlayer& p) { p.Stop(); }},
    {"Pause", "ESPause", [](TElPlayer& p) { p.Pause(); }},
    {"Resume", "ESResume", [](TElPlayer& p) { p.Resume(); }},
    {"Close", "ESClose", [](TElPlayer& p) { p.Close(); }},
    {"GetPosition", "ESGetPos", [](TElPlayer& p) { p.GetPosition(); }},
    {"SetPosition", "ESSetPos", [](TElPlayer& p) { p.SetPosition(1); }},
    {"GetSize", "ESGetSize", [](TElPlayer& p) { p.GetSize(); }},
    {"GetVolume", "ESGetVolume", [](TElPlayer& p) { p.GetVolume(); }},
    {"SetVolume", "ESSetVolume", [](TElPlayer& p) { p.SetVolume(1); }},
    {"ApplyBuffers", "ESSetBuffers", [](TElPlayer& p) { p.ApplyBuffers(); }},
    {"GetInfo", "ESGetInfo2", [](TElPlayer& p) { p.GetInfo(); }},
};

// Both styles share this type. An empty raised means that no exception may come out, which is
// different from raising code 0.
struct CodeCase {
  const char* name;
  int32_t result;  // what the failing entry returns
  int32_t code;    // what ESLastError then reports
  std::optional<int> raised;
};

void PrintTo(const ActionCase& c, std::ostream* os) {
  *os << c.name;
}
void PrintTo(const CodeCase& c, std::ostream* os) {
  *os << c.name;
}

// A failure is a zero low byte; the raised code is the low byte of what ESLastError reports.
const CodeCase kActionCodes[] = {
    {"InputFailure", 0, ES_ERR_INPUT, ES_ERR_INPUT},
    {"HighBitsInFlag", 0x100, ES_ERR_OUTPUT, ES_ERR_OUTPUT},
    {"CodeAbove255", 0, 0x105, 5},
    {"CodeAbove11", 0, 42, 42},
    {"CodeZeroPasses", 0, 0, std::nullopt},
    {"NegativeCodePasses", 0, -3, std::nullopt},
};

// 14 actions with 6 codes make 84 tests; a new row in either table is crossed with the whole of
// the other.
class ActionStyle : public ::testing::TestWithParam<std::tuple<ActionCase, CodeCase>> {};

// The failure is set up only after InitModule has succeeded, and the call list is cleared so that
// it holds the action's calls alone.
TEST_P(ActionStyle, AsksForTheCodeAndRaisesOnlyAboveZero) {
  const auto& [action, code] = GetParam();
  RecordingModule recorder;
  TElPlayer player;
  player.SetPathToDLL(ModulePath(Variant::kFull));
  player.InitModule();
  recorder.SetResult(action.entry, code.result, code.code);
  recorder.ClearCalls();

  EXPECT_EQ(RaisedCode([&] { action.run(player); }), code.raised);

  const Calls calls = recorder.Calls();
  // The list is read from its end because some actions make other calls first; only the last two
  // are the same for all: the failing entry, then the question for its code.
  ASSERT_GE(calls.size(), 2u);
  // rfind from position 0 tests for a prefix. The opening bracket ends the name, so a longer entry
  // name cannot match, and the arguments are left out of the comparison.
  EXPECT_EQ(calls[calls.size() - 2].rfind(std::string(action.entry) + "(", 0), 0u)
      << calls[calls.size() - 2];
  EXPECT_EQ(calls.back(), Call("ESLastError"));
  EXPECT_EQ(player.LastError(), code.code);  // the whole code, not its low byte
}

INSTANTIATE_TEST_SUITE_P(Player, ActionStyle,
                         ::testing::Combine(::testing::ValuesIn(kActions),
                                            ::testing::ValuesIn(kActionCodes)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

// 0x201 has the low byte 1 and so counts as success, although higher bits are set. The mode error
// waiting behind it must stay unread.
TEST_F(InitialisedPlayer, ASuccessFlagCountsOnlyInItsLowByte) {
  recorder.SetResult("ESStop", 0x201, ES_ERR_MODE);
  EXPECT_NO_THROW(player.Stop());
  EXPECT_EQ(recorder.Calls(), Calls{Call("ESStop")});  // no ESLastError on success
}

TEST_F(InitialisedPlayer, AFailedActionMessageIsTheCodesText) {
  recorder.Fail("ESOpen", ES_ERR_INPUT);
  try {
    player.Open();
    FAIL() << "Open did not raise";
  } catch (const TElSException& e) {
    EXPECT_STREQ(e.what(), "Input stream failure");
  }
}

// A setting: its entry, how to assign a new value, and how to read the property back.
struct SettingCase {
  const char* name;
  const char* entry;
  // assignOld runs while the engine still accepts, which gives the property a known value to fall
  // back on; assignNew is the call that is refused.
  std::function<void(TElPlayer&)> assignOld;
  std::function<void(TElPlayer&)> assignNew;
  // Every value is read back as text, so modes, numbers and names go through the same comparison.
  std::function<std::string(const TElPlayer&)> read;
};

void PrintTo(const SettingCase& c, std::ostream* os) {
  *os << c.name;
}

// The old and new values of a row must differ, or a kept value could not be told from a stored
// one. StartPos and EndPos share one entry because the engine takes both limits in a single call.
const SettingCase kSettings[] = {
    {"InputMode", "ESSetInputMode", [](TElPlayer& p) { p.SetInputMode(elsounds::imFile); },
     [](TElPlayer& p) { p.SetInputMode(elsounds::imCallback); },
     [](const TElPlayer& p) { return std::to_string(p.InputMode()); }},
    {"InputName", "ESSetInputName", [](TElPlayer& p) { p.SetInputName("old.mp3"); },
     [](TElPlayer& p) { p.SetInputName("new.mp3"); },
     [](const TElPlayer& p) { return p.InputName(); }},
    {"OutputMode", "ESSetOutputMode", [](TElPlayer& p) { p.SetOutputMode(elsounds::omFile); },
     [](TElPlayer& p) { p.SetOutputMode(elsounds::omCallback); },
     [](const TElPlayer& p) { return std::to_string(p.OutputMode()); }},
    {"OutputName", "ESSetOutputName", [](TElPlayer& p) { p.SetOutputName("old.wav"); },
     [](TElPlayer& p) { p.SetOutputName("new.wav"); },
     [](const TElPlayer& p) { return p.OutputName(); }},
    {"Priority", "ESSetPriority", [](TElPlayer& p) { p.SetPriority(1); },
     [](TElPlayer& p) { p.SetPriority(15); },
     [](const TElPlayer& p) { return std::to_string(p.Priority()); }},
    {"OutputDevNum", "ESSetDevNum", [](TElPlayer& p) { p.SetOutputDevNum(1); },
     [](TElPlayer& p) { p.SetOutputDevNum(2); },
     [](const TElPlayer& p) { return std::to_string(p.OutputDevNum()); }},
    {"OutputDevice", "ESSetOutputDev", [](TElPlayer& p) { p.SetOutputDevice("old"); },
     [](TElPlayer& p) { p.SetOutputDevice("new"); },
     [](const TElPlayer& p) { return p.OutputDevice(); }},
    {"StartPos", "ESSetLimits", [](TElPlayer& p) { p.SetStartPos(10); },
     [](TElPlayer& p) { p.SetStartPos(20); },
     [](const TElPlayer& p) { return std::to_string(p.StartPos()); }},
    {"EndPos", "ESSetLimits", [](TElPlayer& p) { p.SetEndPos(10); },
     [](TElPlayer& p) { p.SetEndPos(20); },
     [](const TElPlayer& p) { return std::to_string(p.EndPos()); }},
};

// The raised code is the low byte: -1 becomes 255 and 0x204 becomes 4. Unlike the actions, a code
// of zero or below raises as well.
const CodeCase kSettingCodes[] = {
    {"CodeZeroRaisesNoError", 0, ES_ERR_NONE, ES_ERR_NONE},
    {"NegativeCodeRaisesItsLowByte", 0, -1, 255},
    {"ModeError", 0, ES_ERR_MODE, ES_ERR_MODE},
    {"CodeAbove255", 0x100, 0x204, 4},
};

// 9 settings with 4 codes make 36 tests.
class SettingStyle : public ::testing::TestWithParam<std::tuple<SettingCase, CodeCase>> {};

TEST_P(SettingStyle, AlwaysRaisesAndKeepsTheOldValue) {
  const auto& [setting, code] = GetParam();
  RecordingModule recorder;
  TElPlayer player;
  player.SetPathToDLL(ModulePath(Variant::kFull));
  player.InitModule();
  // This has to come before SetResult; afterwards the assignment would itself be refused and
  // raise.
  setting.assignOld(player);
  const std::string before = setting.read(player);
  recorder.SetResult(setting.entry, code.result, code.code);
  recorder.ClearCalls();

  EXPECT_EQ(RaisedCode([&] { setting.assignNew(player); }), code.raised);

  EXPECT_EQ(setting.read(player), before);
  // Exactly two calls: the refused assignment and the question for its code. The player neither
  // retries nor sends the old value back to the engine.
  ASSERT_EQ(recorder.Calls().size(), 2u);
  EXPECT_EQ(recorder.Calls()[1], Call("ESLastError"));
  // The exception carries one byte, but LastError keeps the full value, for example 0x204 where 4
  // was raised.
  EXPECT_EQ(player.LastError(), code.code);
}

INSTANTIATE_TEST_SUITE_P(Player, SettingStyle,
                         ::testing::Combine(::testing::ValuesIn(kSettings),
                                            ::testing::ValuesIn(kSettingCodes)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

TEST_F(InitialisedPlayer, ARefusedSettingRaisesNoErrorByItsText) {
  recorder.Fail("ESSetInputName", ES_ERR_NONE);
  try {
    player.SetInputName("a.mp3");
    FAIL() << "the refused assignment did not raise";
  } catch (const TElSException& e) {
    // Code 0 still arrives as an exception here, so a caller cannot take a zero ErrorCode to mean
    // that the assignment worked.
    EXPECT_EQ(e.ErrorCode(), 0);
    EXPECT_STREQ(e.what(), "No error");
  }
}

// Open's re-sent settings are assignments: the first refusal ends Open before ESOpen.
TEST_F(InitialisedPlayer, ARefusedSettingEndsOpenBeforeTheEngineOpens) {
  // The name is accepted now, so the refusal below can only strike when Open sends the settings
  // again. Clearing the list then removes this first ESSetInputName.
  player.SetInputName("a.mp3");
  recorder.Fail("ESSetOutputMode", ES_ERR_NONE);
  recorder.ClearCalls();

  EXPECT_EQ(RaisedCode([&] { player.Open(); }), ES_ERR_NONE);

  // The list fixes the order in which Open sends its settings. It stops at the refused output
  // mode, so neither the output name nor ESOpen follows.
  EXPECT_EQ(recorder.Calls(),
            (Calls{Call("ESSetInputMode", "0"), Call("ESSetInputName", "\"a.mp3\""),
                   Call("ESSetOutputMode", "0"), Call("ESLastError")}));
}

TEST_F(InitialisedPlayer, ARefusedLimitEndsPlayBeforeTheEnginePlays) {
  // Play sends the limits even when neither was assigned, as 0,0, and a refusal there keeps ESPlay
  // from being called.
  recorder.Fail("ESSetLimits", ES_ERR_MODE);
  EXPECT_EQ(RaisedCode([&] { player.Play(); }), ES_ERR_MODE);
  EXPECT_EQ(recorder.Calls(), (Calls{Call("ESSetLimits", "0,0"), Call("ESLastError")}));
}

// Neither 0 nor -1 is above zero, so Open and InitStream return normally despite failing, and Play
// is still reached.
TEST_F(InitialisedPlayer, AnActionFailureWithCodeZeroLetsTheSequenceGoOn) {
  recorder.Fail("ESOpen", 0);
  recorder.Fail("ESInitStream", -1);
  player.SetInputName("a.mp3");
  player.Open();
  player.InitStream();
  player.Play();
  // ESPlay as the last call also shows that it succeeded, since a failure would have been followed
  // by ESLastError.
  EXPECT_EQ(recorder.Calls().back(), Call("ESPlay"));
}

}  // namespace
}  // namespace player_tests
