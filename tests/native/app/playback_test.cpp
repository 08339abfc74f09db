// "Play File", the repeat, "Stop Music" and the player's set-up and release, against the
// recording engine, in virtual time.
#include <elamp.h>

#include "EngineRecorder.h"
#include "ProgramFixture.h"
#include "forms/Dialogs.h"
#include "forms/Timer.h"
#include "player/ElSounds.h"

namespace {

using forms::TMouseButton;

// A "Play File" asks for the filter before anything else, so in its recorded calls these four hold
// indexes 0 to 3, the mode query is index 4, and index 5 is the first call that acts on the
// player.
const Entries kFilterQueries = {"ESGetName", "ESGetName", "ESGetExts", "ESGetExts"};

class Playback : public ProgramFixture {
 protected:
  // The start belongs in the constructor body because members exist by then, so the recorder
  // already hears the start-up calls. Clearing them lets each test list only the calls its own
  // actions cause.
  Playback() {
    Start();
    engine.ClearCalls();
  }
  // The dialog's answer has to be scripted before the menu choice, which runs the dialog to its
  // end. msUp is how long the dialog stays up in virtual time, so timers can tick meanwhile.
  void PlayFile(const std::wstring& path, unsigned msUp = 0) {
    sim.ScriptOpenDialog(path, msUp);
    ChooseMenu(L"Play File");
  }
  // Without a box the result is an empty text, so a comparison fails normally instead of calling
  // back() on an empty vector.
  std::wstring LastBox() const {
    return sim.errorBoxes.empty() ? L"" : sim.errorBoxes.back().text;
  }
  EngineRecorder engine;  // constructed first: it clears the module's state before start-up
};

TEST_F(Playback, StartUpLoadsTheEngineAndSetsTimeCriticalPriority) {
  // Start-up ran before ClearCalls; a fresh program shows what it asked.
  Exit();
  // Ending the first run records the engine's release. Dropping it leaves only the calls of the
  // second start.
  engine.ClearCalls();
  Start();
  EXPECT_EQ(engine.Entries(),
            (Entries{"ESInitModule", "ESSetOutCB", "ESSetInCB", "ESSetPriority"}));
  EXPECT_EQ(engine.Calls().back(), "ESSetPriority(42,15)");
  EXPECT_TRUE(sim.errorBoxes.empty());
}

TEST_F(Playback, PlayFileBuildsTheFilterAndRunsTheStartSequenceWithTheFullPath) {
  PlayFile(L"/music/Song one.mp3");
  EXPECT_EQ(engine.Entries(),
            Concat(Concat(kFilterQueries, {"ESGetPlayerMode"}), StartSequence()));
  // Nothing was open, so no ESClose comes between the mode query at index 4 and the start
  // sequence.
  EXPECT_EQ(engine.Calls()[5], "ESSetInputName(42,\"/music/Song one.mp3\")");
  ASSERT_EQ(sim.openDialogs.size(), 1u);
  EXPECT_EQ(sim.openDialogs[0].filter, L"Recording engine|*.mp3;*.mp2");
  EXPECT_EQ(sim.openDialogs[0].initialDir, L".");
  EXPECT_TRUE(Form1->Timer->Enabled());
  EXPECT_FALSE(Form1->Timer2->Enabled());
}

TEST_F(Playback, CancellingTheDialogChangesNothingButTheFilter) {
  // A name changed after start-up shows that the filter is built anew at each "Play File", even
  // one that is then cancelled.
  engine.SetText("ESGetName", "Other engine");
  sim.ScriptOpenDialog(std::nullopt);
  const bool timerBefore = Form1->Timer->Enabled();
  ChooseMenu(L"Play File");
  EXPECT_EQ(engine.Entries(), kFilterQueries);
  EXPECT_EQ(Form1->OpenDlg->Filter(), L"Other engine|*.mp3;*.mp2");
  EXPECT_EQ(Form1->Timer->Enabled(), timerBefore);
}

TEST_F(Playback, CancellingTheFolderDialogLetsTheRepeatGoOn) {
  PlayFile(L"/music/a.mp3");
  sim.ScriptFolderDialog(std::nullopt);
  ChooseMenu(L"MusicBox");
  EXPECT_TRUE(Form1->Timer->Enabled());
  engine.SetMode(ES_MODE_ENDED);
  engine.ClearCalls();
  // One second holds exactly one tick of the repeat, hence a single restart.
  sim.Advance(1000);
  EXPECT_EQ(engine.Entries(), Restart());
}

TEST_F(Playback, ChoosingAFileWhileOneIsOpenClosesItFirst) {
  PlayFile(L"/music/a.mp3");
  // An open file is recognised by the engine's mode: playing here makes ESClose follow the mode
  // query, as stopped does in a later test.
  engine.SetMode(ES_MODE_PLAYING);
  engine.ClearCalls();
  PlayFile(L"/music/a.mp3");
  EXPECT_EQ(engine.Entries(),
            Concat(Concat(kFilterQueries, {"ESGetPlayerMode", "ESClose"}), StartSequence()));
}

TEST_F(Playback, TheDoubleClickOnTheTreeIsPlayFile) {
  sim.ScriptOpenDialog(L"/music/a.mp3");
  Ornament().DoubleClick(TreePoint());
  ASSERT_EQ(sim.openDialogs.size(), 1u);
  EXPECT_EQ(engine.Entries(),
            Concat(Concat(kFilterQueries, {"ESGetPlayerMode"}), StartSequence()));
}

TEST_F(Playback, AFileThatEndsStartsAgainWithinOneSecondAtEveryEnd) {
  PlayFile(L"/music/a.mp3");
  engine.ClearCalls();
  sim.Advance(3000);  // playing: the repeat check only asks
  EXPECT_EQ(engine.Entries(), (Entries{"ESGetPlayerMode", "ESGetPlayerMode", "ESGetPlayerMode"}));
  for (int end = 0; end < 3; ++end) {
    engine.SetMode(ES_MODE_ENDED);
    engine.ClearCalls();
    sim.Advance(1000);
    EXPECT_EQ(engine.Entries(), Restart()) << "end " << end;
    engine.SetMode(ES_MODE_PLAYING);
  }
}

TEST_F(Playback, StopMusicStopsAndNoRestartFollows) {
  PlayFile(L"/music/a.mp3");
  sim.Advance(2000);
  engine.ClearCalls();
  ChooseMenu(L"Stop Music");
  EXPECT_EQ(engine.Entries(), (Entries{"ESStop"}));
  EXPECT_FALSE(Form1->Timer->Enabled());
  EXPECT_FALSE(Form1->Timer2->Enabled());
  // An ended file is what makes the repeat restart, so five silent seconds prove that no timer
  // still asks.
  engine.SetMode(ES_MODE_ENDED);
  engine.ClearCalls();
  sim.Advance(5000);
  EXPECT_EQ(engine.Entries(), Entries{});
  // The next "Play File" closes the stopped file first.
  engine.SetMode(ES_MODE_STOPPED);
  PlayFile(L"/music/b.mp3");
  EXPECT_EQ(engine.Entries(),
            Concat(Concat(kFilterQueries, {"ESGetPlayerMode", "ESClose"}), StartSequence()));
}

// Each failing step of the start sequence shows the engine's message and leaves the timers as
// they were before it (a file that was open is closed, the repeat is off).
struct StartFailure {
  const char* entry;
  // Zero is a failure for which the engine reports no error code.
  int code;
  const wchar_t* message;
};

class StartSequenceFailure : public Playback,
                             public ::testing::WithParamInterface<StartFailure> {};

TEST_P(StartSequenceFailure, ShowsTheMessageAndLeavesTheRepeatOff) {
  PlayFile(L"/music/a.mp3");  // a file is open and repeating
  engine.SetMode(ES_MODE_PLAYING);
  // The failure is set only after the first file has started, so it strikes the second start
  // alone.
  engine.Fail(GetParam().entry, GetParam().code);
  engine.ClearCalls();
  PlayFile(L"/music/broken.mp3");
  ASSERT_EQ(sim.errorBoxes.size(), 1u);
  EXPECT_EQ(LastBox(), GetParam().message);
  EXPECT_FALSE(Form1->Timer->Enabled());
  EXPECT_FALSE(Form1->Timer2->Enabled());
  const Entries calls = engine.Entries();
  // Index 5 follows four filter queries and the mode query: the old file is closed before the
  // failing step is reached.
  EXPECT_EQ(calls[5], "ESClose");
  // Asking for the error is the last call, so no later step of the sequence runs after the failed
  // one.
  EXPECT_EQ(calls.back(), "ESLastError");
}

// A refused input name shows a box even with code 0, while ESOpen failing with code 0 stays silent
// in the next test.
INSTANTIATE_TEST_SUITE_P(
    Playback, StartSequenceFailure,
    ::testing::Values(StartFailure{"ESSetInputName", 0, L"No error."},
                      StartFailure{"ESOpen", ES_ERR_INPUT, L"Input stream failure."},
                      StartFailure{"ESInitStream", ES_ERR_OUTPUT, L"Output device failure."},
                      StartFailure{"ESPlay", ES_ERR_MODE, L"Incorrect decoder mode."}));

TEST_F(Playback, AnActionFailureWithoutACodePassesUnnoticed) {
  // The call returns 0 for failure and leaves error code 0, so the sequence carries on to ESPlay
  // and the repeat starts.
  engine.SetResult("ESOpen", 0, 0);
  PlayFile(L"/music/a.mp3");
  EXPECT_TRUE(sim.errorBoxes.empty());
  EXPECT_EQ(engine.Entries().back(), "ESPlay");
  EXPECT_TRUE(Form1->Timer->Enabled());
}

TEST_F(Playback, AFailedRestartIsReportedOnceAndEndsTheRepeat) {
  PlayFile(L"/music/a.mp3");
  engine.SetMode(ES_MODE_ENDED);
  engine.Fail("ESInitStream", ES_ERR_OUTPUT);
  // Ten seconds would hold ten ticks. A repeat left on would fail and show a box at each of them.
  sim.Advance(10000);
  ASSERT_EQ(sim.errorBoxes.size(), 1u);
  EXPECT_EQ(LastBox(), L"Output device failure.");
  EXPECT_FALSE(Form1->Timer->Enabled());
}

TEST_F(Playback, AFailingStopLeavesBothTimers) {
  PlayFile(L"/music/a.mp3");
  // The repeat is switched off only after a successful stop, so a failed one leaves it running.
  engine.Fail("ESStop", ES_ERR_MODE);
  ChooseMenu(L"Stop Music");
  EXPECT_EQ(LastBox(), L"Incorrect decoder mode.");
  EXPECT_TRUE(Form1->Timer->Enabled());
}

TEST_F(Playback, TheRepeatGoesOnWhileTheDialogIsUp) {
  PlayFile(L"/music/a.mp3");
  engine.SetMode(ES_MODE_ENDED);
  engine.ClearCalls();
  // The dialog stays up for 1500 ms, which holds the tick at 1000 but not the one at 2000, so
  // exactly one restart follows the filter queries.
  sim.ScriptOpenDialog(std::nullopt, 1500);
  ChooseMenu(L"Play File");
  EXPECT_EQ(engine.Entries(), Concat(kFilterQueries, Restart()));
}

TEST_F(Playback, ACloseRequestReleasesTheEngineAndNoHandlerReachesItAfterwards) {
  PlayFile(L"/music/a.mp3");
  engine.ClearCalls();
  Ornament().CloseRequest();
  EXPECT_EQ(engine.Entries(), (Entries{"ESDeInitModule"}));
  EXPECT_EQ(Form1->Player, nullptr);
  EXPECT_FALSE(Form1->Timer->Enabled());
  EXPECT_TRUE(app->Terminated());
  engine.ClearCalls();
  // The handlers are called directly, with the player already gone. Not even the filter queries
  // may be recorded, and no dialog is scripted.
  Form1->OpenFile1Click(nullptr);
  Form1->Stop1Click(nullptr);
  sim.Advance(3000);
  Exit();
  EXPECT_EQ(engine.Entries(), Entries{});  // released exactly once
}

TEST_F(Playback, ExitReleasesTheEngineWithTheWindow) {
  PlayFile(L"/music/a.mp3");
  engine.ClearCalls();
  ChooseMenu(L"Exit");
  EXPECT_TRUE(app->Terminated());
  // The menu item only ends the loop without running the close handler. The engine is released
  // when the form is destroyed here, so the calls are compared afterwards.
  Exit();
  EXPECT_EQ(engine.Entries(), (Entries{"ESDeInitModule"}));
}

}  // namespace
