// The product under Wine, used as a user uses it: the tree on the desktop, its popup menu, the
// open dialog and the folder browser it shows, and the error boxes it raises.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "harness/driver.h"
#include "harness/program_facts.h"
#include "harness/wait.h"
#include "harness/wine_app.h"
#include "harness/xdo.h"

namespace e2e {

struct ErrorBox {
  Hwnd hwnd = 0;
  std::string caption;
  std::string text;
};

class Pinewink {
 public:
  // Starts pinewink.exe from binFolder (the win32 tree's bin by default, or a copy of it), in
  // that folder or in workingDir.
  explicit Pinewink(Driver& driver, const std::filesystem::path& binFolder = {},
                    const std::filesystem::path& workingDir = {});

  WineApp& App() { return app_; }
  Driver& GetDriver() { return driver_; }

  // The tree window once it is shown.
  Hwnd Ornament();
  // A screen point well inside the tree's outline (the middle of its widest band).
  xdo::Point TreePoint();

  // Right-click on the tree; returns once the menu is up.
  void OpenMenu();
  // Opens the menu and chooses the item with the keyboard.  `beforeEnter`, if given, runs with
  // the item highlighted just before Enter, so a test can note the moment of the choice.
  void Choose(MenuItem item, const std::function<void()>& beforeEnter = {});

  // A visible top-level window of the program with that title ("Open", "Browse for Folder").
  Hwnd WaitForDialog(const std::string& title, std::chrono::milliseconds deadline = kDeadline);
  bool WaitDialogGone(Hwnd dialog, std::chrono::milliseconds deadline = kDeadline);

  // In an open dialog that is up: types the file name and presses Open.
  void ConfirmOpenDialog(Hwnd dialog, const std::string& windowsPath);
  // "Play File" from the menu, then the dialog.  `beforeOpen` as in Choose, before Open.
  void PlayFile(const std::string& windowsPath);
  // "MusicBox" from the menu and the folder browser: `moveSelection` (if given) may move the
  // selection in the browser's tree, then OK confirms what is selected.
  void ChooseFolder(const std::function<void(Hwnd tree)>& moveSelection = {});
  // Posts a key to a control as its keyboard would deliver it (VK_RIGHT, ...).
  void PressKeyIn(Hwnd control, unsigned virtualKey);

  // Wine's crash report is up: the program died of an unhandled exception.
  bool Crashed();

  // The error box the program shows (the application's title as caption), if one is up.
  std::optional<ErrorBox> CurrentErrorBox();
  ErrorBox WaitForErrorBox(std::chrono::milliseconds deadline = kDeadline);
  void Dismiss(const ErrorBox& box);

  // The picture changes on the screen within a few frames of the twinkle.
  bool Twinkles(std::chrono::milliseconds deadline = 10s);
  // The menu opens on a right-click and closes again on Escape.
  bool MenuOpens();

  // Waits until the process has ended, and says how long that took.
  std::optional<std::chrono::milliseconds> WaitForExit(std::chrono::milliseconds deadline);

 private:
  // The program's popup menu, if it is on the screen.
  std::optional<Hwnd> OpenMenuWindow();

  Driver& driver_;
  WineApp app_;
  std::optional<Hwnd> ornament_;
  int screenshots_ = 0;
};

// A copy of the program's folder in `into` (pinewink.exe, libmpg123-0.dll, elamp.esp unless
// leftOut names it), for tests that change what lies beside the program.  Never change the
// build's own bin folder.
std::filesystem::path CopyProgramFolder(const std::filesystem::path& into,
                                        const std::string& leftOut = {});

}  // namespace e2e
