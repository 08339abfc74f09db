// The text query against well-behaved and faulty modules: two calls, a capacity of length + 1,
// and the fallbacks.
#include "player_test_support.h"

namespace player_tests {
namespace {

struct TextCase {
  const char* name;
  int32_t fault;
  std::string moduleName;  // what ModuleName reads
  std::string extensions;  // what Extensions reads
  Calls nameCalls;         // the ESGetName calls made
};

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name;
}

const TextCase kTexts[] = {
    {"WellBehaved",
     RECORDING_TEXT_OK,
     RECORDING_NAME,
     RECORDING_EXTS,
     {"ESGetName(null,0)", "ESGetName(buf,17)"}},
    {"SecondCallFails",
     RECORDING_TEXT_SECOND_CALL_FAILS,
     "Unknown module",
     "",
     {"ESGetName(null,0)", "ESGetName(buf,17)"}},
    // The length query's flag is not looked at: the length it wrote is used all the same.
    {"FirstCallFails",
     RECORDING_TEXT_FIRST_CALL_FAILS,
     RECORDING_NAME,
     RECORDING_EXTS,
     {"ESGetName(null,0)", "ESGetName(buf,17)"}},
    {"LengthAbove64KiB",
     RECORDING_TEXT_LENGTH_TOO_BIG,
     "Unknown module",
     "",
     {"ESGetName(null,0)"}},
    {"NegativeLength", RECORDING_TEXT_LENGTH_NEGATIVE, "Unknown module", "", {"ESGetName(null,0)"}},
    // The player terminates the buffer itself, so the text ends at the capacity.
    {"NoTerminator",
     RECORDING_TEXT_NO_TERMINATOR,
     RECORDING_NAME,
     RECORDING_EXTS,
     {"ESGetName(null,0)", "ESGetName(buf,17)"}},
    // The length variable starts at 0: a capacity of 1, too small for the text.
    {"LengthNotWritten",
     RECORDING_TEXT_LENGTH_UNTOUCHED,
     "Unknown module",
     "",
     {"ESGetName(null,0)", "ESGetName(buf,1)"}},
};

class TextQuery : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextQuery, ReadsTheTextOrFallsBack) {
  RecordingModule recorder;
  TElPlayer player;
  player.SetPathToDLL(ModulePath(Variant::kFull));
  player.InitModule();
  recorder.SetTextFault("ESGetName", GetParam().fault);
  recorder.SetTextFault("ESGetExts", GetParam().fault);
  recorder.ClearCalls();

  EXPECT_EQ(player.ModuleName(), GetParam().moduleName);
  EXPECT_EQ(recorder.Calls(), GetParam().nameCalls);
  EXPECT_EQ(player.Extensions(), GetParam().extensions);
}

INSTANTIATE_TEST_SUITE_P(Player, TextQuery, ::testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InitialisedPlayer, TextsUpTo64KiBAreRead) {
  const std::string longest(64 * 1024, 'n');
  recorder.SetText("ESGetName", longest);
  EXPECT_EQ(player.ModuleName(), longest);
  EXPECT_EQ(recorder.Calls().back(), "ESGetName(buf,65537)");

  recorder.SetText("ESGetName", longest + "n");
  EXPECT_EQ(player.ModuleName(), "Unknown module");
}

TEST_F(InitialisedPlayer, EmptyAndUtf8TextsPassUnchanged) {
  recorder.SetText("ESGetName", "");
  EXPECT_EQ(player.ModuleName(), "");
  recorder.SetText("ESGetExts", "*.mp3;*.\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(player.Extensions(), "*.mp3;*.\xC3\xA9t\xC3\xA9");
}

}  // namespace
}  // namespace player_tests
