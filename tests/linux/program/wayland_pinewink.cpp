/*
 * Drives the program on a sway desktop purely from outside: screenshots tell what it shows, and
 * clicks and keys sent through the session steer it. The constructor launches the process and
 * blocks until a stored frame matches the screen at the expected place; the destructor stops it
 * and then reads its log. Menu handling compares the pixels beside the tree before and after, so
 * the tree must stand still at the rectangle passed in while an item is chosen.
 */
#include "wayland_pinewink.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "harness/desktop.h"
#include "harness/wait.h"

namespace linux_e2e {

namespace {

// A pixel of the tree on its middle column, at or below the middle row.
std::pair<int, int> TreePoint(const XRect& at, const std::vector<XRect>& outline) {
  for (int y = kTreeHeight / 2; y < kTreeHeight; ++y)
    if (Covers(outline, kTreeWidth / 2, y)) return {at.left + kTreeWidth / 2, at.top + y};
  throw std::runtime_error("the outline has no pixel on its middle column");
}

}  // namespace

// Screen positions are turned into outline positions by subtracting the corner: with at.left 500,
// screen column 510 is outline column 10. A caller can check that pixels is above zero, as
// otherwise notWallpaper of 0 means nothing was examined.
CutAway CutAwayAt(const e2e::Image& screen, const XRect& at, e2e::Pixel wallpaper) {
  static const std::vector<XRect> outline = StoredOutline();
  CutAway cut;
  for (int y = at.top; y < at.bottom; ++y) {
    for (int x = at.left; x < at.right; ++x) {
      if (Covers(outline, x - at.left, y - at.top)) continue;
      ++cut.pixels;
      if (!(screen.At(x, y) == wallpaper)) ++cut.notWallpaper;
    }
  }
  return cut;
}

std::pair<int, int> AboutCloseButton(const LayoutRect& about) {
  // Measured up from the window's bottom edge, so the title bar's height need not be known: y 100
  // and height 180 give a client top of 131, and the click lands at y 249.
  const int clientTop = about.y + about.height - 149;
  return {about.x + 24, clientTop + 118};
}

XRect WaylandPinewink::Corner(int bottomPanel, int scale) {
  const int right = SwaySession::kWidth / scale - 2;
  const int bottom = SwaySession::kHeight / scale - bottomPanel;
  return XRect{right - kTreeWidth, bottom - kTreeHeight, right, bottom};
}

WaylandPinewink::WaylandPinewink(SwaySession& sway, const std::filesystem::path& workingDir,
                                 const XRect& expectedAt,
                                 const std::vector<std::string>& environment)
    : sway_(sway), log_(ArtifactDir() / "pinewink.log") {
  // As on X11 (NativePinewink): the choosers' settings in memory, none written to the home.
  setenv("GSETTINGS_BACKEND", "memory", 0);
  std::error_code ec;
  // Taken before the program starts, so that output already in the log is not blamed on this run.
  // If the size cannot be read, as when there is no log yet, the start stays 0.
  if (const std::uintmax_t size = std::filesystem::file_size(log_, ec); !ec) logStart_ = size;
  std::vector<std::string> command = environment;
  command.push_back(PINEWINK_PROGRAM);
  process_ = std::make_unique<e2e::ChildProcess>(sway_.ClientCommand(command), log_, workingDir);
  if (!ShowsTreeAt(expectedAt) || !process_->Running())
    throw std::runtime_error("pinewink showed no tree at " + std::to_string(expectedAt.left) + "," +
                             std::to_string(expectedAt.top));
}

WaylandPinewink::~WaylandPinewink() {
  // Stopped before the log is read, so warnings printed while shutting down count too.
  if (process_->Running()) {
    process_->Signal(SIGTERM);
    if (!process_->WaitForExit(e2e::kDeadline)) process_->Kill();
  }
  if (const std::vector<std::string> warnings = ToolkitWarningsIn(log_, logStart_);
      !warnings.empty()) {
    std::string lines;
    for (const std::string& line : warnings) lines += "\n  " + line;
    ADD_FAILURE() << "the program's output (" << log_.string() << ") holds " << warnings.size()
                  << " toolkit warning(s):" << lines;
  }
}

int WaylandPinewink::FrameAt(const XRect& at) {
  // Numbered, so that the last few of a failing case can be looked at.
  const std::filesystem::path shot =
      ArtifactDir() / ("screen-" + std::to_string(shots_++ % 8) + ".png");
  return FrameOnScreen(sway_.Screenshot(shot), at, outline_, frames_);
}

// A program that has ended stops the wait at once instead of using up the deadline; the second
// check then turns that early end into false.
bool WaylandPinewink::ShowsTreeAt(const XRect& at) {
  return e2e::WaitUntil([&] { return !process_->Running() || FrameAt(at) >= 0; }) &&
         process_->Running();
}

std::vector<e2e::Pixel> WaylandPinewink::MenuArea(const XRect& treeAt) {
  const e2e::Image screen = sway_.Screenshot(ArtifactDir() / "menu-area.png");
  std::vector<e2e::Pixel> area;
  // Up to 150 columns by 260 rows, cut off at the screen's edges: a tree at left 100 gives 100
  // columns. Two results compare meaningfully only for the same treeAt.
  for (int y = std::max(treeAt.bottom - 260, 0); y < treeAt.bottom; ++y)
    for (int x = std::max(treeAt.left - 150, 0); x < treeAt.left; ++x)
      area.push_back(screen.At(x, y));
  return area;
}

void WaylandPinewink::Choose(MenuItem item, const XRect& treeAt) {
  // Must be captured before the click, as it is the reference for both the menu's opening and its
  // going.
  const std::vector<e2e::Pixel> closed = MenuArea(treeAt);
  PickFromTheMenu(item, treeAt, closed);
  if (!e2e::WaitUntil([&] { return !process_->Running() || MenuArea(treeAt) == closed; }))
    throw std::runtime_error("the menu stayed open");
}

void WaylandPinewink::PickFromTheMenu(MenuItem item, const XRect& treeAt) {
  PickFromTheMenu(item, treeAt, MenuArea(treeAt));
}

void WaylandPinewink::PickFromTheMenu(MenuItem item, const XRect& treeAt,
                                      const std::vector<e2e::Pixel>& closed) {
  const auto [x, y] = TreePoint(treeAt, outline_);
  sway_.Click(x, y, "button3");
  PointerOffTheTree();
  // Keys sent before the menu shows could miss it.
  if (!e2e::WaitUntil([&] { return MenuArea(treeAt) != closed; }))
    throw std::runtime_error("no menu opened on the tree");
  for (int i = 0; i < DownPressesTo(item); ++i) sway_.Key("Down");
  sway_.Key("Return");
}

void WaylandPinewink::PlayFile(const std::filesystem::path& file) {
  Choose(MenuItem::kPlayFile);
  // Typed keys go to whichever window has the focus, so nothing is typed until the chooser holds
  // it.
  if (!e2e::WaitUntil([&] { return sway_.IsFocused("Open"); }))
    throw std::runtime_error("no file chooser has the keyboard");
  sway_.Key("ctrl+l");
  sway_.Type(file.string());
  sway_.Key("Return");
}

void WaylandPinewink::DragTreeBy(std::pair<int, int> from, int dx, int dy) {
  const auto [x, y] = from;
  // The last point uses the full dx and dy, so halving an odd distance loses nothing: 301 goes
  // through 150 and still ends at 301.
  sway_.LeftDrag({{x, y}, {x + dx / 2, y + dy / 2}, {x + dx, y + dy}});
  PointerOffTheTree();
}

void WaylandPinewink::PointerOffTheTree() {
  // The compositor draws the pointer's arrow over whatever it rests on: left on the tree, it
  // would cover pixels of the frame that FrameAt and MenuArea compare.
  sway_.PointerTo(2, 2);
}

}  // namespace linux_e2e
