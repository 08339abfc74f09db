#include "native_pinewink.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "art/Art.h"
#include "harness/desktop.h"
#include "harness/screenshot.h"
#include "harness/wait.h"
#include "imaging/Dib.h"
#include "imaging/RegionBlob.h"

namespace linux_e2e {

// The order of the names fixes the numbers FrameOnScreen returns: 0 stands for BITMAP_1, 3 for
// BITMAP_4.
std::vector<imaging::IndexedImage> Frames() {
  std::vector<imaging::IndexedImage> frames;
  for (const char* name : {"BITMAP_1", "BITMAP_2", "BITMAP_3", "BITMAP_4"})
    frames.push_back(imaging::DecodeDib(art::Find(name)));
  return frames;
}

// Which frame the screen shows inside the outline at the window's place; -1 for none.
int FrameOnScreen(const e2e::Image& screen, const XRect& at, const std::vector<XRect>& outline,
                  const std::vector<imaging::IndexedImage>& frames, const XRect& covered) {
  // The first frame without a differing pixel wins; one difference clears `same`, which ends both
  // inner loops and moves on to the next frame.
  for (size_t f = 0; f < frames.size(); ++f) {
    bool same = true;
    for (int y = 0; y < kTreeHeight && same; ++y) {
      for (int x = 0; x < kTreeWidth && same; ++x) {
        // The outline is in window coordinates but `covered` is in screen coordinates, hence the
        // added offset: with the window's left at 10, column 5 is looked up at screen column 15.
        // Pixels outside the outline show whatever lies behind the tree, so they say nothing about
        // the frame.
        if (!Covers(outline, x, y) || at.left + x >= screen.width || at.top + y >= screen.height ||
            Covers({covered}, at.left + x, at.top + y))
          continue;
        const imaging::Rgb& want = frames[f].ColourAt(x, y);
        const e2e::Pixel got = screen.At(at.left + x, at.top + y);
        same = got == e2e::Pixel{want.red, want.green, want.blue};
      }
    }
    if (same) return static_cast<int>(f);
  }
  return -1;
}

XRect CornerOf(const XRect& work) {
  return {work.right - kTreeWidth - 2, work.bottom - kTreeHeight, work.right - 2, work.bottom};
}

std::string Text(const XRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " to " + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

std::vector<XRect> StoredOutline() {
  std::vector<XRect> rects;
  for (const imaging::Rect& r : imaging::DecodeRegionBlob(art::Find("TREE_OUTLINE")))
    rects.push_back(XRect{r.left, r.top, r.right, r.bottom});
  return rects;
}

NativePinewink::NativePinewink(X11Windows& x, const std::filesystem::path& workingDir,
                               const std::filesystem::path& program)
    : x_(x), log_(ArtifactDir() / "pinewink.log") {
  const std::string path = program.empty() ? PINEWINK_PROGRAM : program.string();
  // The file choosers save their settings through GSettings, whose desktop store (dconf) needs
  // a session bus that the test display lacks: it warns that it cannot start one.  Kept in
  // memory, every run of the program starts from the same settings and writes none into the
  // home folder that all cases and all test runs on the machine share (a private bus from
  // dbus-run-session would silence the warning but let dconf write there).  Inherited by the
  // program; a variable the test's environment already sets wins.
  setenv("GSETTINGS_BACKEND", "memory", 0);
  // Measured before the process starts, or its first lines would fall before the offset and go
  // unread. If an earlier run left 1200 bytes, the search begins at 1200; if the log does not
  // exist yet, the error leaves the offset at 0.
  std::error_code ec;
  if (const std::uintmax_t size = std::filesystem::file_size(log_, ec); !ec) logStart_ = size;
  process_ = std::make_unique<e2e::ChildProcess>(std::vector<std::string>{path}, log_, workingDir);
  const bool shown = e2e::WaitUntil([&] {
    if (!process_->Running()) return true;  // gone: no point waiting
    for (unsigned long window : x_.FindByTitle(kTreeTitle)) {
      // The title alone could match another process's window, so the owner is compared too.
      if (x_.Pid(window) == process_->Pid() && x_.Viewable(window)) {
        tree_ = window;
        return true;
      }
    }
    return false;
  });
  // `shown` without a window means the program exited early; not `shown` means the wait ran out.
  // Throwing here skips the destructor's body, so the log is not searched in that case.
  if (!shown || !tree_) throw std::runtime_error("pinewink showed no tree window");
}

NativePinewink::~NativePinewink() {
  if (process_->Running()) {
    process_->Signal(SIGTERM);
    // The process must have ended before the log is read below, so that complaints printed during
    // shutdown count as well.
    if (!process_->WaitForExit(e2e::kDeadline)) process_->Kill();
  }
  if (const std::vector<std::string> warnings = ToolkitWarnings(); !warnings.empty()) {
    std::string lines;
    for (const std::string& line : warnings) lines += "\n  " + line;
    ADD_FAILURE() << "the program's output (" << log_.string() << ") holds " << warnings.size()
                  << " toolkit warning(s):" << lines;
  }
}

std::vector<std::string> NativePinewink::ToolkitWarnings() const {
  return ToolkitWarningsIn(log_, logStart_);
}

std::vector<std::string> ToolkitWarningsIn(const std::filesystem::path& logFile,
                                           std::uintmax_t from) {
  // GLib prints "<domain>-<LEVEL> **: <time>: <message>", or "** (<program>:<pid>): <LEVEL> **:"
  // for a library that names no domain (gtk-layer-shell does not); under
  // G_DEBUG=fatal-criticals a critical is also the program's last line.
  static const char* const kMarks[] = {"WARNING **", "CRITICAL **"};
  std::vector<std::string> found;
  std::ifstream log(logFile);
  log.seekg(static_cast<std::streamoff>(from));
  for (std::string line; std::getline(log, line);) {
    for (const char* mark : kMarks) {
      if (line.find(mark) != std::string::npos) {
        found.push_back(line);
        break;
      }
    }
  }
  return found;
}

bool NativePinewink::HasLoaded(const std::filesystem::path& file) {
  std::error_code ec;
  // The kernel lists mapped files by their resolved path, so a path through a symbolic link would
  // never match.
  const std::filesystem::path real = std::filesystem::canonical(file, ec);
  if (ec) return false;
  std::ifstream maps("/proc/" + std::to_string(process_->Pid()) + "/maps");
  for (std::string line; std::getline(maps, line);) {
    // The path is the last field of a maps line and the first to hold a slash; anonymous mappings
    // have none and are passed over.
    const size_t at = line.find('/');
    if (at != std::string::npos && line.substr(at) == real.string()) return true;
  }
  return false;
}

e2e::xdo::Point NativePinewink::TreePixel(int fromRow) {
  // Asked anew on each call, so the point stays right after the window has been dragged.
  const XRect at = x_.ScreenRect(tree_);
  for (int y = fromRow; y < kTreeHeight; ++y)
    if (Covers(outline_, kTreeWidth / 2, y)) return {at.left + kTreeWidth / 2, at.top + y};
  throw std::runtime_error("the outline has no pixel on its middle column");
}

e2e::xdo::Point NativePinewink::WhitePixel() {
  const XRect at = x_.ScreenRect(tree_);
  for (int y = kTreeHeight / 2; y < kTreeHeight; ++y)
    if (!Covers(outline_, 1, y)) return {at.left + 1, at.top + y};
  throw std::runtime_error("the outline covers the window's whole left edge");
}

// Unlike WaitForDialog, this does not compare the owner: a popup menu of any process on the
// display would be returned.
std::optional<unsigned long> NativePinewink::WaitForMenu() {
  std::vector<unsigned long> menus;
  if (!e2e::WaitUntil([&] {
        menus = x_.FindViewableOfType("_NET_WM_WINDOW_TYPE_POPUP_MENU");
        return !menus.empty();
      }))
    return std::nullopt;
  return menus.front();
}

void NativePinewink::Choose(MenuItem item) {
  // An earlier menu must be gone before the right-click, or the click would only close it.
  if (!e2e::WaitUntil(
          [&] { return x_.FindViewableOfType("_NET_WM_WINDOW_TYPE_POPUP_MENU").empty(); }))
    throw std::runtime_error("an earlier menu stayed open");
  e2e::xdo::RightClickAt(TreePixel());
  const std::optional<unsigned long> menu = WaitForMenu();
  if (!menu) throw std::runtime_error("no menu opened");
  for (int i = 0; i < DownPressesTo(item); ++i) e2e::xdo::Key("Down");
  e2e::xdo::Key("Return");
  if (!WaitForGone(*menu)) throw std::runtime_error("the menu stayed open");
}

std::optional<unsigned long> NativePinewink::WaitForDialog(const std::string& title) {
  unsigned long found = 0;
  if (!e2e::WaitUntil([&] {
        for (unsigned long window : x_.FindByTitle(title)) {
          if (x_.Pid(window) == process_->Pid() && x_.Viewable(window)) {
            found = window;
            return true;
          }
        }
        return false;
      }))
    return std::nullopt;
  return found;
}

// The frames are decoded once, on the first call, and shared by later instances. Screenshot and
// window position are taken separately, so a tree moving in between may match no frame.
int NativePinewink::FrameShown(const std::filesystem::path& screenshot, const XRect& covered) {
  static const std::vector<imaging::IndexedImage> frames = Frames();
  return FrameOnScreen(e2e::TakeScreenshot(screenshot), x_.ScreenRect(tree_), outline_, frames,
                       covered);
}

bool NativePinewink::Twinkles(const XRect& covered) {
  const std::filesystem::path shot = ArtifactDir() / "twinkle.png";
  int first = -1;
  // Waits for a recognised frame to compare with. In the second wait -1 does not count as a
  // change: the results 2, -1, 2, 3 end it only at 3.
  if (!e2e::WaitUntil([&] { return (first = FrameShown(shot, covered)) >= 0; })) return false;
  return e2e::WaitUntil([&] {
    const int now = FrameShown(shot, covered);
    return now >= 0 && now != first;
  });
}

// A window that is merely hidden counts as gone too; false means it was still viewable when the
// wait ran out.
bool NativePinewink::WaitForGone(unsigned long window) {
  return e2e::WaitUntil([&] { return !x_.Viewable(window); });
}

}  // namespace linux_e2e
