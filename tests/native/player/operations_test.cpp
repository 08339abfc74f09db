// What each operation sends to the engine, in order, with its arguments.
#include "player_test_support.h"

namespace player_tests {
namespace {

using elsounds::imCallback;
using elsounds::imFile;
using elsounds::omDirectSound;
using elsounds::omFile;

// Drives a TElPlayer against a recording module and compares the log of engine entries, as text,
// with an expected list. Each table row holds one action: the parameterised test stores settings,
// initialises, clears the log, runs the action and compares the whole log, so an extra, missing or
// reordered entry fails. Separate tests cover what initialising sends, what the getters make of
// the engine's answers, and the values of a new player. The recorder is created before the player
// wherever both are used, so the player is destroyed first, while the log still exists.
struct OperationCase {
  const char* name;
  std::function<void(TElPlayer&)> run;
  Calls expected;
};

void PrintTo(const OperationCase& c, std::ostream* os) {
  *os << c.name;
}

// Every setting differs from its default and is stored before InitModule (which only stores
// it), so each case also shows which stored values an operation re-sends.
void Configure(TElPlayer& player) {
  player.SetInputMode(imCallback);
  player.SetInputName("music/a.mp3");
  player.SetOutputMode(omFile);
  player.SetOutputName("out.wav");
  player.SetPriority(15);
  player.SetOutputDevNum(2);
  player.SetStartPos(100);
  player.SetEndPos(900);
  player.SetBuffersCount(4);
  player.SetBufferSize(4096);
}

class OperationCalls : public ::testing::TestWithParam<OperationCase> {};

TEST_P(OperationCalls, SendsExactlyItsEntriesInOrder) {
  RecordingModule recorder;
  TElPlayer player;
  Configure(player);
  player.SetPathToDLL(ModulePath(Variant::kFull));
  player.InitModule();
  // Drops what InitModule logged (ESInitModule and the two callback registrations), so the
  // expected lists begin with the operation itself.
  recorder.ClearCalls();

  GetParam().run(player);

  EXPECT_EQ(recorder.Calls(), GetParam().expected);
}

// Call() puts the recorder's handle before the arguments, and text arguments are logged in quotes.
// The text queries are written as plain strings because their entries take no handle. The rows
// also fix which operation re-sends which setting: Open sends modes, names and priority,
// InitStream the device number, Play the limits. Play is expected to send the limits twice, and a
// change to one call would fail its row.
const OperationCase kOperations[] = {
    {"Open",
     [](TElPlayer& p) { p.Open(); },
     {Call("ESSetInputMode", "1"), Call("ESSetInputName", "\"music/a.mp3\""),
      Call("ESSetOutputMode", "1"), Call("ESSetOutputName", "\"out.wav\""),
      Call("ESSetPriority", "15"), Call("ESOpen")}},
    {"InitStream",
     [](TElPlayer& p) { p.InitStream(); },
     {Call("ESSetDevNum", "2"), Call("ESInitStream")}},
    {"InitStreamWithOutputDevice",
     [](TElPlayer& p) {
       // The module is already loaded, so the setter sends ESSetOutputDev at once and InitStream
       // sends it again before opening the stream. In the row above no device name is set, and
       // ESSetOutputDev is not sent.
       p.SetOutputDevice("sink");
       p.InitStream();
     },
     {Call("ESSetOutputDev", "\"sink\""), Call("ESSetDevNum", "2"),
      Call("ESSetOutputDev", "\"sink\""), Call("ESInitStream")}},
    {"Play",
     [](TElPlayer& p) { p.Play(); },
     {Call("ESSetLimits", "100,900"), Call("ESSetLimits", "100,900"), Call("ESPlay")}},
    {"Stop", [](TElPlayer& p) { p.Stop(); }, {Call("ESStop")}},
    {"Pause", [](TElPlayer& p) { p.Pause(); }, {Call("ESPause")}},
    {"Resume", [](TElPlayer& p) { p.Resume(); }, {Call("ESResume")}},
    {"Close", [](TElPlayer& p) { p.Close(); }, {Call("ESClose")}},
    {"GetPlayerMode", [](TElPlayer& p) { p.GetPlayerMode(); }, {Call("ESGetPlayerMode")}},
    {"GetPosition", [](TElPlayer& p) { p.GetPosition(); }, {Call("ESGetPos")}},
    {"SetPosition", [](TElPlayer& p) { p.SetPosition(500); }, {Call("ESSetPos", "500")}},
    {"GetSize", [](TElPlayer& p) { p.GetSize(); }, {Call("ESGetSize")}},
    {"GetVolume", [](TElPlayer& p) { p.GetVolume(); }, {Call("ESGetVolume")}},
    {"SetVolume", [](TElPlayer& p) { p.SetVolume(30000); }, {Call("ESSetVolume", "30000")}},
    {"CanSetVolume", [](TElPlayer& p) { p.CanSetVolume(); }, {Call("ESCanSetVolume")}},
    {"ApplyBuffers", [](TElPlayer& p) { p.ApplyBuffers(); }, {Call("ESSetBuffers", "4,4096")}},
    {"GetInfo", [](TElPlayer& p) { p.GetInfo(); }, {Call("ESGetInfo1"), Call("ESGetInfo2")}},
    {"DeInitModule", [](TElPlayer& p) { p.DeInitModule(); }, {Call("ESDeInitModule")}},
    {"AssignInputMode",
     [](TElPlayer& p) { p.SetInputMode(imFile); },
     {Call("ESSetInputMode", "0")}},
    {"AssignInputName",
     [](TElPlayer& p) { p.SetInputName("b.mp3"); },
     {Call("ESSetInputName", "\"b.mp3\"")}},
    {"AssignOutputMode",
     [](TElPlayer& p) { p.SetOutputMode(omDirectSound); },
     {Call("ESSetOutputMode", "2")}},
    {"AssignOutputName",
     [](TElPlayer& p) { p.SetOutputName("x.wav"); },
     {Call("ESSetOutputName", "\"x.wav\"")}},
    {"AssignPriority", [](TElPlayer& p) { p.SetPriority(-15); }, {Call("ESSetPriority", "-15")}},
    {"AssignOutputDevNum", [](TElPlayer& p) { p.SetOutputDevNum(3); }, {Call("ESSetDevNum", "3")}},
    // One call carries both limits: the new one with the other's current value.
    {"AssignStartPos", [](TElPlayer& p) { p.SetStartPos(200); }, {Call("ESSetLimits", "200,900")}},
    {"AssignEndPos", [](TElPlayer& p) { p.SetEndPos(700); }, {Call("ESSetLimits", "100,700")}},
    // Stored only: no operation of the engine takes them until ApplyBuffers.
    {"AssignBuffers", [](TElPlayer& p) { p.SetBuffersCount(2), p.SetBufferSize(1024); }, {}},
    {"AssignPathToDLL", [](TElPlayer& p) { p.SetPathToDLL("other.esp"); }, {}},
    // The text query: once for the length, once with a buffer of length + 1.
    {"ModuleName",
     [](TElPlayer& p) { p.ModuleName(); },
     {"ESGetName(null,0)", "ESGetName(buf,17)"}},
    {"Extensions",
     [](TElPlayer& p) { p.Extensions(); },
     {"ESGetExts(null,0)", "ESGetExts(buf,12)"}},
    {"About", [](TElPlayer& p) { p.About(); }, {"ESGetAbout(null,0)", "ESGetAbout(buf,19)"}},
    {"Version", [](TElPlayer& p) { p.Version(); }, {"ESGetVersion(null,0)", "ESGetVersion(buf,4)"}},
};

// A row's name becomes the last part of its test's name, so it must be unique and hold no spaces
// or punctuation, or GoogleTest rejects it.
INSTANTIATE_TEST_SUITE_P(Player, OperationCalls, ::testing::ValuesIn(kOperations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InitModule, LoadsThenRegistersTheCallbacksWithThePlayerAsReference) {
  RecordingModule recorder;
  TElPlayer player;
  player.SetPathToDLL(ModulePath(Variant::kFull));
  player.InitModule();

  // The reference is the player's own address, written the way the recorder logs pointers. It
  // comes last in both registrations, after two functions for output and five for input.
  const std::string self = recording::PointerText(&player);
  EXPECT_EQ(recorder.Calls(), (Calls{"ESInitModule()", Call("ESSetOutCB", "fn,fn," + self),
                                     Call("ESSetInCB", "fn,fn,fn,fn,fn," + self)}));
  EXPECT_EQ(player.EngineHandle(), RECORDING_HANDLE);
  EXPECT_TRUE(player.Initialized());
}

// Both registrations are made to return an error, yet the player must neither throw nor keep the
// code. The three entries counted are ESInitModule, ESSetOutCB and ESSetInCB.
TEST(InitModule, IgnoresTheResultsOfTheCallbackRegistration) {
  RecordingModule recorder;
  recorder.Fail("ESSetOutCB", ES_ERR_HANDLE);
  recorder.Fail("ESSetInCB", ES_ERR_HANDLE);
  TElPlayer player;
  player.SetPathToDLL(ModulePath(Variant::kFull));

  EXPECT_NO_THROW(player.InitModule());
  EXPECT_EQ(recorder.Calls().size(), 3u);  // no ESLastError asked
  EXPECT_EQ(player.LastError(), 0);
}

TEST(InitModule, ASecondCallReleasesTheFirstEngineBeforeStartingAnew) {
  RecordingModule recorder;
  TElPlayer player;
  player.SetPathToDLL(ModulePath(Variant::kFull));
  player.InitModule();
  recorder.ClearCalls();

  player.InitModule();

  const Calls calls = recorder.Calls();
  // An ASSERT, because the two lines below index the list and must not run on a shorter one. The
  // registrations that follow a start are checked in the tests above, so they are not repeated
  // here.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0], Call("ESDeInitModule"));
  EXPECT_EQ(calls[1], "ESInitModule()");
}

TEST_F(InitialisedPlayer, ReturnsWhatTheEngineReports) {
  // 0x7F03 masked with 0xFF leaves 3, which must equal ES_MODE_ENDED. Compared whole, the value
  // would match no mode.
  recorder.SetMode(0x7F03);  // only the low 8 bits are the mode
  EXPECT_EQ(player.GetPlayerMode(), ES_MODE_ENDED);
  EXPECT_EQ(player.GetPosition(), RECORDING_POSITION_MS);
  EXPECT_EQ(player.GetSize(), RECORDING_SIZE_MS);
  EXPECT_EQ(player.GetVolume(), RECORDING_VOLUME);
  EXPECT_TRUE(player.CanSetVolume());
  // One GetInfo fills a single struct from two engine queries, ESGetInfo1 and ESGetInfo2.
  const TElPlayer::StreamInfo info = player.GetInfo();
  EXPECT_EQ(info.rate, RECORDING_RATE);
  EXPECT_EQ(info.channels, RECORDING_CHANNELS);
  EXPECT_EQ(info.bitrate, RECORDING_BITRATE);
  EXPECT_EQ(info.version, RECORDING_MPEG_VERSION);
  EXPECT_EQ(info.layer, RECORDING_LAYER);
  EXPECT_EQ(info.mode, RECORDING_CHANNEL_MODE);
  EXPECT_EQ(player.ModuleName(), RECORDING_NAME);
  EXPECT_EQ(player.Extensions(), RECORDING_EXTS);
  EXPECT_EQ(player.About(), RECORDING_ABOUT);
  EXPECT_EQ(player.Version(), RECORDING_VERSION);

  // 0x100 is nonzero as a whole, so testing the full result would answer "yes". Its low byte is
  // 0x00, and that alone decides.
  recorder.SetResult("ESCanSetVolume", 0x100, 0);  // garbage above a zero low byte: "no"
  EXPECT_FALSE(player.CanSetVolume());
}

TEST_F(InitialisedPlayer, AcceptedAssignmentsTakeTheNewValue) {
  player.SetInputName("b.mp3");
  // Index 6 is the last of the seven levels, 15, as the Defaults test below confirms.
  player.SetPriority(elsounds::PriorityLevels[6]);
  // The end is still at its default of 0 here, so this sends the limits 10,0 and the next line
  // sends 10,20. The first pair must be accepted even though its end lies before its start.
  player.SetStartPos(10);
  player.SetEndPos(20);
  EXPECT_EQ(player.InputName(), "b.mp3");
  EXPECT_EQ(player.Priority(), 15);
  EXPECT_EQ(player.StartPos(), 10);
  EXPECT_EQ(player.EndPos(), 20);
}

// No path is set and no module is loaded, so these values come from the player alone.
TEST(Defaults, AreThoseOfAFreshPlayer) {
  TElPlayer player;
  EXPECT_EQ(player.PathToDLL(), "");
  EXPECT_EQ(player.InputMode(), elsounds::imFile);
  EXPECT_EQ(player.InputName(), "");
  EXPECT_EQ(player.OutputMode(), elsounds::omMMSystem);
  EXPECT_EQ(player.OutputName(), "");
  EXPECT_EQ(player.Priority(), 0);
  EXPECT_EQ(player.OutputDevNum(), 0);
  EXPECT_EQ(player.OutputDevice(), "");
  EXPECT_EQ(player.StartPos(), 0);
  EXPECT_EQ(player.EndPos(), 0);
  EXPECT_EQ(player.BuffersCount(), 8);
  EXPECT_EQ(player.BufferSize(), 16384);
  EXPECT_EQ(player.EngineHandle(), 0u);
  EXPECT_EQ(player.LastError(), 0);
  EXPECT_FALSE(player.Initialized());
  // The comparison walks seven elements, so PriorityLevels must hold at least that many, in this
  // ascending order.
  const int32_t levels[] = {-15, -2, -1, 0, 1, 2, 15};
  EXPECT_TRUE(
      std::equal(std::begin(levels), std::end(levels), std::begin(elsounds::PriorityLevels)));
}

}  // namespace
}  // namespace player_tests
