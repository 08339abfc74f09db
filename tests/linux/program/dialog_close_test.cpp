// Each of the program's dialogs closed without an answer, as users close them: Escape, or the
// close button on the window manager's title bar.  It goes away, the program takes it as a
// cancel and goes on, and what the program printed holds no toolkit warning (the harness fails
// a case on one; here it is also asked for at once, while the program still runs).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

#include "harness/screenshot.h"
#include "sound_case.h"

namespace linux_e2e {
namespace {

namespace fs = std::filesystem;

// A dialog of the program, how a user brings it up, and its title.
struct ProgramDialog {
  const char* name;
  const char* title;
  std::function<void(NativePinewink&, const fs::path& music)> open;
};

const ProgramDialog kDialogs[] = {
    {"OpenDialog", "Open",
     [](NativePinewink& program, const fs::path&) { program.Choose(MenuItem::kPlayFile); }},
    {"FolderDialog", kFolderBrowserCaption,
     [](NativePinewink& program, const fs::path&) { program.Choose(MenuItem::kMusicBox); }},
    // A file that is no MP3, chosen with "Play File": the error box.
    {"ErrorBox", kApplicationTitle,
     [](NativePinewink& program, const fs::path& music) {
       e2e::WriteFile(music / "empty.mp3", "");
       program.Choose(MenuItem::kPlayFile);
       const std::optional<unsigned long> chooser = program.WaitForDialog("Open");
       ASSERT_TRUE(chooser) << "no file chooser opened";
       e2e::xdo::Key("ctrl+l");
       e2e::xdo::Type((music / "empty.mp3").string());
       e2e::xdo::Key("Return");
       ASSERT_TRUE(program.WaitForGone(*chooser)) << "the chooser stayed open";
     }},
};

void PrintTo(const ProgramDialog& dialog, std::ostream* out) {
  *out << dialog.name;
}

std::string ToHex(unsigned long window) {
  char text[32];
  std::snprintf(text, sizeof text, "%lx", window);
  return text;
}

struct Dismissal {
  const char* name;
  std::function<void(X11Windows&, unsigned long dialog)> close;
};

const Dismissal kDismissals[] = {
    {"Escape", [](X11Windows&, unsigned long) { e2e::xdo::Key("Escape"); }},
    // The window manager closes the window as its title bar's close button does (openbox: the
    // close request to the client, WM_DELETE_WINDOW).  Asked through the window manager rather
    // than clicked: the file chooser is at least as wide as the longest folder name on its path
    // bar, and a test's folder is named after the test, so the button can lie beyond the
    // screen's right edge (1048 px wide on a 1024 px screen).
    {"CloseButton",
     [](X11Windows&, unsigned long dialog) {
       const e2e::CommandResult closed = e2e::Run({"wmctrl", "-i", "-c", "0x" + ToHex(dialog)});
       EXPECT_TRUE(closed.Succeeded()) << closed.err;
     }},
};

void PrintTo(const Dismissal& dismissal, std::ostream* out) {
  *out << dismissal.name;
}

class DialogClosedUnanswered
    : public SoundCase,
      public ::testing::WithParamInterface<std::tuple<ProgramDialog, Dismissal>> {};

TEST_P(DialogClosedUnanswered, GoesAwayAsACancelAndTheToolkitHasNothingToComplainOf) {
  const auto& [dialog, dismissal] = GetParam();
  NativePinewink& program = Start();
  dialog.open(program, music_->Path());
  if (HasFatalFailure()) return;
  const std::optional<unsigned long> shown = program.WaitForDialog(dialog.title);
  ASSERT_TRUE(shown) << "no dialog \"" << dialog.title << "\" came up";
  e2e::TakeScreenshot(ArtifactDir() / "dialog.png");
  dismissal.close(*display_, *shown);
  ASSERT_TRUE(program.WaitForGone(*shown)) << dismissal.name << " left the dialog up";
  // Taken as a cancel: the program goes on and answers its menu again.
  EXPECT_TRUE(program.Process().Running()) << "the program ended";
  program.Choose(MenuItem::kStopMusic);
  EXPECT_TRUE(program.Process().Running()) << "the program ended";
  EXPECT_EQ(program.ToolkitWarnings(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogClosedUnanswered,
                         ::testing::Combine(::testing::ValuesIn(kDialogs),
                                            ::testing::ValuesIn(kDismissals)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "By" +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace linux_e2e
