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

}  // namespace
