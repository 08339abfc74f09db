// The program whose folder holds no usable engine: start-up reports it, the ornament works, and
// no timer turns the missing engine into a box every second.
#include "ProgramFixture.h"
#include "forms/Dialogs.h"
#include "forms/Timer.h"

namespace {

class WithoutEngine : public ProgramFixture {
 protected:
  WithoutEngine() { Start(); }
};

TEST_F(WithoutEngine, StartUpReportsTheEngineAndTheWindowStillShows) {
  ASSERT_EQ(sim.errorBoxes.size(), 1u);
  EXPECT_EQ(sim.errorBoxes[0].text, EXPECTED_STARTUP_ERROR);
  EXPECT_EQ(sim.errorBoxes[0].caption, L"pinewink");
  EXPECT_TRUE(Ornament().visible);
  EXPECT_NE(Form1->Player, nullptr);
}

TEST_F(WithoutEngine, TimersAskNothingAndShowNothing) {
  sim.Advance(10000);
  EXPECT_EQ(sim.errorBoxes.size(), 1u);
  EXPECT_TRUE(Form1->Timer->Enabled());
}

TEST_F(WithoutEngine, PlayFileOffersTheUninitialisedFilterThenFailsAtTheModeQuery) {
  sim.ScriptOpenDialog(L"/music/a.mp3");
  ChooseMenu(L"Play File");
  ASSERT_EQ(sim.openDialogs.size(), 1u);
  EXPECT_EQ(sim.openDialogs[0].filter, L"(Module not initialized)|");
  EXPECT_EQ(sim.errorBoxes.back().text, L"Module not initialized.");
  EXPECT_FALSE(Form1->Timer2->Enabled());
}

TEST_F(WithoutEngine, StopMusicFailsAndLeavesTheTimers) {
  ChooseMenu(L"Stop Music");
  EXPECT_EQ(sim.errorBoxes.back().text, L"Module not initialized.");
  EXPECT_TRUE(Form1->Timer->Enabled());
}

TEST_F(WithoutEngine, MusicBoxEndsAtTheModeQuery) {
  sim.Advance(600);  // the playlist timer's first tick has switched it off
  sim.ScriptFolderDialog(L".");
  ChooseMenu(L"MusicBox");
  EXPECT_EQ(sim.errorBoxes.back().text, L"Module not initialized.");
  EXPECT_FALSE(Form1->Timer2->Enabled());
}

// The desktop's media controls reach the same player: with no engine behind it they can do
// nothing, and unlike a menu item, which the user chose, they raise no box for it.
TEST_F(WithoutEngine, TheMediaControlsFindNothingToControlAndRaiseNoBox) {
  const size_t boxes = sim.errorBoxes.size();
  EXPECT_FALSE(Form1->Remote.Playing().canControl);
  EXPECT_FALSE(Form1->Remote.Playing().canPlay);
  EXPECT_EQ(Form1->Remote.PositionUs(), 0);
  Form1->Remote.Play();
  Form1->Remote.Pause();
  Form1->Remote.PlayPause();
  Form1->Remote.Next();
  Form1->Remote.Previous();
  EXPECT_FALSE(Form1->Remote.SeekBy(1000000));
  EXPECT_FALSE(Form1->Remote.SetPositionUs(1000000));
  Form1->Remote.SetVolume(0.5);
  Form1->Remote.OpenFile("/music/a.mp3");
  EXPECT_EQ(sim.errorBoxes.size(), boxes);
  EXPECT_TRUE(Form1->Timer->Enabled()) << "nothing changed";
}

}  // namespace
