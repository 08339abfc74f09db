// The native pinewink on a Wayland desktop of the test's own (sway), as a user meets it there:
// the tree is a layer surface, seen only on the screen (a Wayland client's surfaces are not
// listed by the compositor as an X server lists windows), handled through the seat.  Always
// stopped again, and its output read for the toolkit's complaints, as on X11.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "harness/process.h"
#include "harness/sway_session.h"
#include "harness/sway_tree.h"
#include "harness/x11_windows.h"
#include "native_pinewink.h"

namespace linux_e2e {

// The pixels of the screen outside the outline of a tree standing at `at`, and how many of them
// are not the wallpaper's colour (see through the cut-away, each of them should be).
struct CutAway {
  int pixels = 0;
  int notWallpaper = 0;
};
CutAway CutAwayAt(const e2e::Image& screen, const XRect& at, e2e::Pixel wallpaper);

// The middle of About's "close" button (8,108 to 41,128 of its client area of 289 x 149, which
// lies below the title bar the toolkit draws) for the About window where the compositor has it.
std::pair<int, int> AboutCloseButton(const LayoutRect& about);

class WaylandPinewink {
 public:
  // Starts the program in the folder given (with the variables given, "NAME=value", in its
  // environment) and waits until its tree shows at the place given.  Throws if it never does.
  WaylandPinewink(SwaySession& sway, const std::filesystem::path& workingDir,
                  const XRect& expectedAt = Corner(0, 1),
                  const std::vector<std::string>& environment = {});
  ~WaylandPinewink();
  WaylandPinewink(const WaylandPinewink&) = delete;
  WaylandPinewink& operator=(const WaylandPinewink&) = delete;

  e2e::ChildProcess& Process() { return *process_; }
  // What the program wrote (standard output and error), from its byte LogStart() on.
  const std::filesystem::path& Log() const { return log_; }
  std::uintmax_t LogStart() const { return logStart_; }
  // Where the tree stands at the start: the output's bottom-right corner, 2 px from its right,
  // above a bottom panel of the height given; in logical pixels, at the output's scale given.
  static XRect Corner(int bottomPanel = 0, int scale = 1);
  // Which of the four frames the screen shows inside the outline at this place; -1: none.
  int FrameAt(const XRect& at);
  // Whether the screen shows a frame at this place within the common deadline.
  bool ShowsTreeAt(const XRect& at);
  // Opens the menu with a right-click on the tree standing at this place and chooses the item
  // with the keyboard; returns once the menu has gone.  Throws if no menu opens or it stays.
  void Choose(MenuItem item, const XRect& treeAt = Corner());
  // The same without waiting for the menu to go: for an item whose window may open over the
  // place where Choose watches the menu go (About, on a small output).
  void PickFromTheMenu(MenuItem item, const XRect& treeAt);
  // "Play File" from the menu, and the file typed into the chooser once it has the keyboard.
  // Throws if no chooser comes.
  void PlayFile(const std::filesystem::path& file);
  // A drag with the left button from this point by dx, dy through its middle, as a hand makes
  // it; the pointer then goes off the tree to the output's top-left corner.
  void DragTreeBy(std::pair<int, int> from, int dx, int dy);

 private:
  // Opens the menu and chooses the item: the menu's place showed `closed` before it opened.
  void PickFromTheMenu(MenuItem item, const XRect& treeAt, const std::vector<e2e::Pixel>& closed);
  // A screenshot's pixels left of and above the tree, where its menu opens.
  std::vector<e2e::Pixel> MenuArea(const XRect& treeAt);
  // The pointer to the output's top-left corner, away from the tree and from its menu.
  void PointerOffTheTree();

  SwaySession& sway_;
  const std::filesystem::path log_;
  std::uintmax_t logStart_ = 0;
  std::unique_ptr<e2e::ChildProcess> process_;
  const std::vector<XRect> outline_ = StoredOutline();
  const std::vector<imaging::IndexedImage> frames_ = Frames();
  int shots_ = 0;
};

}  // namespace linux_e2e
