// The running program as its manifest makes it: aware of each monitor's scale (the system neither
// stretches nor shrinks it) and given the Common Controls 6 of the side-by-side store, which its
// dialogs use.  The manifest resource itself is read back by tests/win32/manifest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "harness/dialog_controls.h"
#include "harness/dpi_probe.h"
#include "harness/environment.h"
#include "harness/pinewink_app.h"

namespace e2e {
namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

constexpr char kCommonControls6[] =
    "\\winsxs\\x86_microsoft.windows.common-controls_6595b64144ccf1df_6.0.";

TEST(ApplicationManifest, TheRunningProgramIsPerMonitorAwareAndItsDialogsGetCommonControls6) {
  E2E_REQUIRE_DISPLAY();
  Driver driver;
  Pinewink program(driver);
  const Hwnd tree = program.Ornament();

  // Wine 8 makes every process per-monitor aware, manifest or not (and knows no version 2), so
  // under it these hold either way; on Windows they are the manifest's doing.
  const KeyValues atStart = ProbeDpi(tree);
  EXPECT_EQ(atStart.Require("thread_awareness"), "2");
  EXPECT_EQ(atStart.Require("window_awareness"), "2");
  EXPECT_EQ(atStart.Require("window_dpi"), atStart.Require("screen_logpixels"));

  program.Choose(MenuItem::kPlayFile);
  const Hwnd dialog = program.WaitForDialog("Open");
  const KeyValues withDialog = ProbeDpi(tree);
  PressButton(driver, dialog, kIdCancel);
  EXPECT_TRUE(program.WaitDialogGone(dialog));
  const std::string loaded = Lower(withDialog.Require("comctl32_loaded"));
  EXPECT_NE(loaded.find(kCommonControls6), std::string::npos) << "the dialog loaded " << loaded;
  const std::string byName = Lower(withDialog.Require("comctl32_by_name"));
  EXPECT_NE(byName.find(kCommonControls6), std::string::npos) << byName;
}

}  // namespace
}  // namespace e2e
