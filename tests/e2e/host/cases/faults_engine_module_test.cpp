// The engine module beside the program is missing, lacks an entry, or refuses to initialise:
// the start-up box says why, the tree still twinkles and its menu opens, and a later choice of
// music is refused with "Module not initialized." once, without a box on every tick.
#include <gtest/gtest.h>

#include <ostream>

#include "harness/environment.h"
#include "harness/media.h"
#include "harness/pinewink_app.h"
#include "harness/wine_paths.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

struct BrokenEngine {
  const char* name;
  const char* module;  // the test module put in place of elamp.esp, or none at all
  const char* startUpMessage;
};

const BrokenEngine kEngines[] = {
    {"Missing", nullptr, "Failed to load or initialize decoder module."},
    {"WithoutAnEntry", "recording-without-ESGetVersion.esp",
     "Failed to load or initialize decoder module."},
    {"WithoutESInitModule", "recording-without-ESInitModule.esp",
     "Failed to load or initialize decoder module."},
    {"InitModuleReturnsZero", "recording-init-returns-zero.esp", "Module not initialized."},
};

// Test names and failure messages show the case by its name, not its bytes.
void PrintTo(const BrokenEngine& engine, std::ostream* out) {
  *out << engine.name;
}

fs::path TestModules() {
  return Win32Bin().parent_path() / "modules";
}

class EngineModuleFault : public ::testing::TestWithParam<BrokenEngine> {
 protected:
  void SetUp() override { E2E_REQUIRE_DISPLAY(); }

  // The box for a choice made while the engine is unusable, and no second one after it.
  void ExpectRefusedOnce(Pinewink& program) {
    ErrorBox box = program.WaitForErrorBox();
    EXPECT_EQ(box.text, "Module not initialized.");
    program.Dismiss(box);
    // Several repeat ticks (1 s) and playlist ticks (500 ms) pass without a box.
    EXPECT_FALSE(WaitUntil([&] { return program.CurrentErrorBox().has_value(); }, 2500ms));
  }

  Driver driver_;
};

TEST_P(EngineModuleFault, StartUpBoxSaysWhyTheTreeStillWorksAndMusicIsRefusedOnce) {
  const BrokenEngine& engine = GetParam();
  fs::path bin = CopyProgramFolder(ArtifactDir() / "program", "elamp.esp");
  if (engine.module) fs::copy_file(TestModules() / engine.module, bin / "elamp.esp");
  ScratchFolder music(ArtifactDir() / "music");
  MakeToneMp3(music / "tone.mp3", 440, 1.0);
  ScratchFolder deskjet(DriveC() / "deskjet");
  MakeToneMp3(deskjet / "tone.mp3", 440, 1.0);
  Pinewink program(driver_, bin);

  ErrorBox box = program.WaitForErrorBox();
  EXPECT_EQ(box.text, engine.startUpMessage);
  program.Dismiss(box);
  EXPECT_TRUE(program.Twinkles());
  EXPECT_TRUE(program.MenuOpens());

  program.Choose(MenuItem::kPlayFile);
  Hwnd dialog = program.WaitForDialog("Open");
  program.ConfirmOpenDialog(dialog, WindowsPath(music / "tone.mp3"));
  ExpectRefusedOnce(program);

  program.ChooseFolder();
  ExpectRefusedOnce(program);

  program.Choose(MenuItem::kStopMusic);
  ExpectRefusedOnce(program);

  EXPECT_TRUE(program.Twinkles());
  program.Choose(MenuItem::kExit);
  EXPECT_TRUE(program.App().WaitForExit(10s)) << "Exit did not end the program";
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineModuleFault, ::testing::ValuesIn(kEngines),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
