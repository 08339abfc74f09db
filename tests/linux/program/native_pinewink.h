// The native pinewink of this tree, started as a user starts it, looked at and handled from
// outside as a user would: the tree's pixels, its menu, its dialogs.  Always stopped again, and
// what it printed read for the toolkit's complaints: a GTK or GLib warning or critical is a
// fault of the program even when nothing on the screen shows it (a dialog used after GTK
// destroyed it printed them and went on).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "harness/process.h"
#include "harness/program_facts.h"
#include "harness/screenshot.h"
#include "harness/x11_windows.h"
#include "harness/xdo.h"
#include "imaging/IndexedImage.h"

namespace linux_e2e {

// The program's titles, size and menu, as the Windows build's tests know them too.
using e2e::DownPressesTo;
using e2e::kAboutTitle;
using e2e::kApplicationTitle;
using e2e::kFolderBrowserCaption;
using e2e::kSupportSite;
using e2e::kTreeHeight;
using e2e::kTreeTitle;
using e2e::kTreeWidth;
using e2e::MenuItem;

// The outline stored with the program, in window coordinates.
std::vector<XRect> StoredOutline();
// Where the tree stands in a work area: its right edge two pixels in from the area's, its foot on
// the area's bottom edge.
XRect CornerOf(const XRect& work);
// "left,top to right,bottom", for messages.
std::string Text(const XRect& r);
// Which of the frames the screen shows inside the outline at the window's place; -1 for none.
// Pixels in `covered` (a screen rectangle) are not looked at.
int FrameOnScreen(const e2e::Image& screen, const XRect& at, const std::vector<XRect>& outline,
                  const std::vector<imaging::IndexedImage>& frames, const XRect& covered = {});
std::vector<imaging::IndexedImage> Frames();
// The lines of a program's log from an offset on that are warnings or criticals logged through
// GLib (GTK's, GDK's, GLib's, or a library's that names no domain), in the order printed.
std::vector<std::string> ToolkitWarningsIn(const std::filesystem::path& log, std::uintmax_t from);

class NativePinewink {
 public:
  // Starts the program (this tree's unless another path is given) in the folder given (its
  // output goes to the test's artifacts) and waits until its tree window is on the screen.
  // Throws if it never appears.
  NativePinewink(X11Windows& x, const std::filesystem::path& workingDir,
                 const std::filesystem::path& program = {});
  // Ends the program if it is still running, and fails the running test if the program's output
  // holds a toolkit warning (ToolkitWarnings), with those lines in the message.
  ~NativePinewink();

  unsigned long Tree() const { return tree_; }
  e2e::ChildProcess& Process() { return *process_; }
  // Whether the running program has this file mapped (a module it loaded).
  bool HasLoaded(const std::filesystem::path& file);
  // The lines of this run's output that are warnings or criticals logged through GLib
  // ("Gtk-WARNING", "GLib-GObject-CRITICAL", "dbind-WARNING", ...), in the order printed.
  std::vector<std::string> ToolkitWarnings() const;

  // A pixel of the tree on its middle column, at or below the given row (screen coordinates).
  e2e::xdo::Point TreePixel(int fromRow = kTreeHeight / 2);
  // A pixel inside the window's rectangle that the outline cuts away (screen coordinates).
  e2e::xdo::Point WhitePixel();

  // The open popup menu, once it is on the screen; nothing if none opens.
  std::optional<unsigned long> WaitForMenu();
  // Opens the menu on the tree and chooses the item with the keyboard; returns once the menu
  // has closed.  Throws if no menu opens or it stays open.
  void Choose(MenuItem item);
  // A dialog of the program with this title, once it is on the screen; nothing if none comes.
  std::optional<unsigned long> WaitForDialog(const std::string& title);
  bool WaitForGone(unsigned long window);

  // Which of the four frames the screen shows inside the outline (a screenshot kept in the file
  // given), or -1 for none of them.  Pixels in `covered` (a menu over the tree) are not looked at.
  int FrameShown(const std::filesystem::path& screenshot, const XRect& covered = {});
  // Whether the screen shows one frame and then another within the common deadline.
  bool Twinkles(const XRect& covered = {});

 private:
  X11Windows& x_;
  const std::vector<XRect> outline_ = StoredOutline();
  const std::filesystem::path log_;
  std::uintmax_t logStart_ = 0;  // the log is appended to: this run's output begins here
  std::unique_ptr<e2e::ChildProcess> process_;
  unsigned long tree_ = 0;
};

}  // namespace linux_e2e
