// What a terminal sends for each key, and what esplay makes of it.
#include "esplay/keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace esplay {
namespace {

using A = KeyAction;

struct KeysCase {
  const char* name;
  std::string bytes;
  std::vector<KeyAction> actions;
};

const KeysCase kKeys[] = {
    {"space", " ", {A::kTogglePause}},
    {"left", "\x1b[D", {A::kSeekBack}},
    {"right", "\x1b[C", {A::kSeekForward}},
    {"left_application_mode", "\x1bOD", {A::kSeekBack}},
    {"right_application_mode", "\x1bOC", {A::kSeekForward}},
    {"shift_left", "\x1b[1;2D", {A::kSeekBackFar}},
    {"shift_right", "\x1b[1;2C", {A::kSeekForwardFar}},
    {"comma", ",", {A::kSeekBackFar}},
    {"full_stop", ".", {A::kSeekForwardFar}},
    {"up", "\x1b[A", {A::kVolumeUp}},
    {"down", "\x1b[B", {A::kVolumeDown}},
    {"up_application_mode", "\x1bOA", {A::kVolumeUp}},
    {"plus", "+", {A::kVolumeUp}},
    {"minus", "-", {A::kVolumeDown}},
    {"n", "n", {A::kNextFile}},
    {"b", "b", {A::kPreviousFile}},
    {"r", "r", {A::kRestart}},
    {"i", "i", {A::kShowInfo}},
    {"h", "h", {A::kShowKeys}},
    {"q", "q", {A::kQuit}},
    // Several keys read at once, in the order typed.
    {"typed_ahead",
     "\x1b[C\x1b[C q",
     {A::kSeekForward, A::kSeekForward, A::kTogglePause, A::kQuit}},
    // Keys that are not ours, whole: none of their bytes reads as one of ours.
    {"other_letters", "xQN", {}},
    {"ctrl_right", "\x1b[1;5C", {}},
    {"shift_up", "\x1b[1;2A", {}},
    {"f5_then_q", "\x1b[15~q", {A::kQuit}},
    {"page_down", "\x1b[6~", {}},
    {"alt_q", "\x1bq", {}},
    {"enter", "\r", {}},
    {"escape_alone", "\x1b", {}},
    {"cut_off_sequence", "n\x1b[1;", {A::kNextFile}},
};

void PrintTo(const KeysCase& c, std::ostream* out) {
  *out << c.name;
}

class EsplayKeys : public ::testing::TestWithParam<KeysCase> {};

TEST_P(EsplayKeys, BytesGiveTheirActions) {
  EXPECT_EQ(ActionsForKeys(GetParam().bytes), GetParam().actions);
}

INSTANTIATE_TEST_SUITE_P(Keys, EsplayKeys, ::testing::ValuesIn(kKeys),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EsplaySeekTarget, StepsAndStopsAtTheEnds) {
  struct {
    KeyAction action;
    int32_t position, length, target;
  } cases[] = {
      {A::kSeekForward, 2000, 60000, 7000},     {A::kSeekBack, 12000, 60000, 7000},
      {A::kSeekForwardFar, 2000, 60000, 32000}, {A::kSeekBackFar, 45000, 60000, 15000},
      {A::kSeekBack, 3000, 60000, 0},           {A::kSeekBackFar, 29999, 60000, 0},
      {A::kSeekForward, 57000, 60000, 60000},   {A::kSeekForwardFar, 2000, 10000, 10000},
      {A::kSeekForwardFar, 2000, -1, 32000},  // length unknown: the engine stops at the end
  };
  for (const auto& c : cases)
    EXPECT_EQ(SeekTarget(c.action, c.position, c.length), c.target)
        << "from " << c.position << " in " << c.length;
}

// Each key's line of the help as printed, and what typing the keys it names does: the help
// tells the truth about every key, and a line that goes missing is missed.  A new key is one
// more row.
struct HelpLine {
  const char* name;
  const char* line;
  std::string typed;  // the keys the line names, in its order
  std::vector<KeyAction> actions;
};

const HelpLine kHelpLines[] = {
    {"space", "  space            pause / resume", " ", {A::kTogglePause}},
    {"left_right",
     "  Left, Right      seek 5 s back / forward",
     "\x1b[D\x1b[C",
     {A::kSeekBack, A::kSeekForward}},
    {"shift_left_comma",
     "  Shift+Left, ,    seek 30 s back",
     "\x1b[1;2D,",
     {A::kSeekBackFar, A::kSeekBackFar}},
    {"shift_right_full_stop",
     "  Shift+Right, .   seek 30 s forward",
     "\x1b[1;2C.",
     {A::kSeekForwardFar, A::kSeekForwardFar}},
    {"up_plus", "  Up, +            volume up", "\x1b[A+", {A::kVolumeUp, A::kVolumeUp}},
    {"down_minus", "  Down, -          volume down", "\x1b[B-", {A::kVolumeDown, A::kVolumeDown}},
    {"n_b", "  n, b             next / previous file", "nb", {A::kNextFile, A::kPreviousFile}},
    {"r", "  r                restart the file", "r", {A::kRestart}},
    {"i", "  i                show the stream information and the tags", "i", {A::kShowInfo}},
    {"h", "  h                show these keys", "h", {A::kShowKeys}},
    {"q", "  q                quit", "q", {A::kQuit}},
};

void PrintTo(const HelpLine& c, std::ostream* out) {
  *out << c.name;
}

class EsplayKeysHelp : public ::testing::TestWithParam<HelpLine> {};

TEST_P(EsplayKeysHelp, GivesTheKeysTheirLineAndTheKeysDoWhatItSays) {
  const std::string help = kKeysHelp;
  EXPECT_NE(help.find(std::string("\n") + GetParam().line + "\n"), std::string::npos)
      << "a line of its own in:\n"
      << help;
  EXPECT_EQ(ActionsForKeys(GetParam().typed), GetParam().actions);
}

INSTANTIATE_TEST_SUITE_P(Keys, EsplayKeysHelp, ::testing::ValuesIn(kHelpLines),
                         [](const auto& info) { return std::string(info.param.name); });

// The names in the key column of the list ("Shift+Left, ," names two keys), each line being the
// keys, two spaces or more, and what they do.
std::set<std::string> ListedKeys() {
  std::set<std::string> keys;
  const std::string help = kKeysHelp;
  for (size_t start = 0; start < help.size();) {
    const size_t end = help.find('\n', start);
    const std::string line = help.substr(start, end - start);
    start = end == std::string::npos ? help.size() : end + 1;
    if (line.rfind("  ", 0) != 0) continue;  // the heading
    const std::string column = line.substr(2, line.find("  ", 2) - 2);
    for (size_t at = 0; at <= column.size();) {
      const size_t comma = column.find(", ", at);
      keys.insert(column.substr(at, comma - at));
      at = comma == std::string::npos ? column.size() + 1 : comma + 2;
    }
  }
  return keys;
}

// A key that acts but is missing from the list would be one a user never learns of.
TEST(EsplayKeysList, ListsEveryPrintableKeyThatActs) {
  const std::set<std::string> listed = ListedKeys();
  for (char byte = ' '; byte <= '~'; ++byte) {
    if (ActionsForKeys(std::string(1, byte)).empty()) continue;
    const std::string name = byte == ' ' ? "space" : std::string(1, byte);
    EXPECT_TRUE(listed.count(name)) << "'" << name << "' acts but is not listed in:\n" << kKeysHelp;
  }
}

}  // namespace
}  // namespace esplay
