// The native pinewink on a HiDPI desktop: started with GDK_SCALE=N (as a desktop's scale of N
// reaches every GTK program), judged on the screen in device pixels.  The tree is drawn N times
// its size with each pixel of the art an N by N block, cut along the outline enlarged the same
// way for the eye and for the mouse, in the corner of the work area as the program counts it
// (in logical pixels); the bubble, the menu and the About window are N times their size; the
// drag's tolerance is in logical pixels and its outline is drawn where the window will go.  The
// desktop's own scale setting (XSETTINGS, as GNOME sets it) does the same, also when it changes
// while the tree is up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "harness/desktop.h"
#include "harness/process.h"
#include "harness/scoped_environment.h"
#include "harness/screenshot.h"
#include "harness/wait.h"
#include "harness/x11_windows.h"
#include "harness/xdo.h"
#include "native_pinewink.h"

namespace linux_e2e {
namespace {

using namespace std::chrono_literals;

// Where the desktop shows through: a colour the art does not have.
constexpr unsigned long kBackdrop = 0x3C5A78;
const e2e::Pixel kBackdropPixel{0x3C, 0x5A, 0x78};
constexpr int kAboutWidth = 289, kAboutHeight = 149;  // the About window's client, logical

std::vector<XRect> Scaled(const std::vector<XRect>& rects, int n) {
  std::vector<XRect> scaled;
  for (const XRect& r : rects) scaled.push_back({r.left * n, r.top * n, r.right * n, r.bottom * n});
  return scaled;
}

// What the screen shows in the window's rectangle at scale n: the frame that matches best, the
// device pixels inside the enlarged outline that are not the colour of their art pixel, and
// those outside it where the backdrop does not show through.
struct Judgement {
  int frame = -1;
  long wrongInside = 0, wrongOutside = 0;
};

Judgement Judge(const e2e::Image& screen, const XRect& at, int n) {
  static const std::vector<imaging::IndexedImage> frames = Frames();
  static const std::vector<XRect> outline = StoredOutline();
  Judgement best;
  for (size_t f = 0; f < frames.size(); ++f) {
    Judgement j{static_cast<int>(f), 0, 0};
    for (int y = 0; y < kTreeHeight * n; ++y) {
      for (int x = 0; x < kTreeWidth * n; ++x) {
        const e2e::Pixel got = screen.At(at.left + x, at.top + y);
        if (Covers(outline, x / n, y / n)) {
          const imaging::Rgb& want = frames[f].ColourAt(x / n, y / n);
          j.wrongInside += got != e2e::Pixel{want.red, want.green, want.blue};
        } else {
          j.wrongOutside += got != kBackdropPixel;
        }
      }
    }
    if (best.frame < 0 || j.wrongInside < best.wrongInside) best = j;
  }
  return best;
}

// Empty when the shape is the one wanted; else where they part.
std::string ShapeDifference(const std::vector<XRect>& shape, const std::vector<XRect>& wanted) {
  auto text = [](const XRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " to " + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
  };
  for (size_t i = 0; i < std::min(shape.size(), wanted.size()); ++i)
    if (!(shape[i] == wanted[i]))
      return "rectangle " + std::to_string(i) + " is " + text(shape[i]) + ", not " +
             text(wanted[i]);
  if (shape.size() != wanted.size())
    return std::to_string(shape.size()) + " rectangles, not " + std::to_string(wanted.size());
  return {};
}

std::string Describe(const Judgement& j) {
  return "frame " + std::to_string(j.frame) + ": " + std::to_string(j.wrongInside) +
         " pixels of the tree wrong, " + std::to_string(j.wrongOutside) +
         " pixels of the cut-away corners not the desktop's";
}

class DesktopScale : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    LINUX_E2E_REQUIRE_DISPLAY();
    display_ = std::make_unique<X11Windows>();
    windowManager_ = std::make_unique<WindowManager>();
    backdrop_ = std::make_unique<SolidWindow>(SolidWindow::Kind::Backdrop, XRect{0, 0, 1024, 768},
                                              kBackdrop);
    e2e::xdo::MoveTo({2, 2});
    program_ = Start(n());
    tree_ = program_->Tree();
  }
  void TearDown() override {
    program_.reset();
    backdrop_.reset();
    windowManager_.reset();
  }

  int n() const { return GetParam(); }
  X11Windows& x() { return *display_; }

  std::unique_ptr<NativePinewink> Start(int scale) {
    const e2e::ScopedEnvironment gdkScale("GDK_SCALE", std::to_string(scale));
    return std::make_unique<NativePinewink>(x(), ArtifactDir());
  }

  // A device pixel on the tree at the corner of the block of an art pixel on its middle column,
  // at or below the given row, so that it is a whole logical pixel.
  e2e::xdo::Point TreePixel(int fromRow = kTreeHeight / 2) {
    const XRect at = x().ScreenRect(tree_);
    for (int y = fromRow; y < kTreeHeight; ++y)
      if (Covers(outline_, kTreeWidth / 2, y))
        return {at.left + kTreeWidth / 2 * n(), at.top + y * n()};
    throw std::runtime_error("the outline has no pixel on its middle column");
  }

  std::optional<unsigned long> Bubble() {
    const std::vector<unsigned long> hints = x().FindViewableOfType("_NET_WM_WINDOW_TYPE_TOOLTIP");
    if (hints.empty()) return std::nullopt;
    return hints.front();
  }

  std::unique_ptr<X11Windows> display_;
  std::unique_ptr<WindowManager> windowManager_;
  std::unique_ptr<SolidWindow> backdrop_;
  std::unique_ptr<NativePinewink> program_;
  unsigned long tree_ = 0;
  const std::vector<XRect> outline_ = StoredOutline();
};

TEST_P(DesktopScale, TheTreeIsDrawnNTimesItsSizeCrispInTheCornerAndCutAlongTheEnlargedOutline) {
  // The corner of the work area in logical pixels (the program's), 2 from the right edge.
  const std::optional<XRect> work = x().WorkArea();
  ASSERT_TRUE(work.has_value()) << "the window manager announces no work area";
  const int right = (work->right / n() - 2) * n(), bottom = work->bottom / n() * n();
  const XRect expected{right - kTreeWidth * n(), bottom - kTreeHeight * n(), right, bottom};
  ASSERT_TRUE(e2e::WaitUntil([&] { return x().ScreenRect(tree_) == expected; }))
      << "the tree stands at " << x().ScreenRect(tree_).left << "," << x().ScreenRect(tree_).top
      << " and is " << x().ScreenRect(tree_).right - x().ScreenRect(tree_).left << " wide";

  const std::vector<XRect> enlarged = Scaled(outline_, n());
  EXPECT_EQ(ShapeDifference(x().Shape(tree_, ShapeKind::Bounding), enlarged), "") << "bounding";
  EXPECT_EQ(ShapeDifference(x().Shape(tree_, ShapeKind::Input), enlarged), "") << "input";

  // Every device pixel: the art's colour inside the outline, the desktop outside it; and the
  // twinkle's next frame is drawn the same way.
  Judgement first;
  EXPECT_TRUE(e2e::WaitUntil([&] {
    first = Judge(e2e::TakeScreenshot(ArtifactDir() / "tree.png"), expected, n());
    return first.wrongInside == 0 && first.wrongOutside == 0;
  })) << Describe(first);
  Judgement later;
  EXPECT_TRUE(e2e::WaitUntil([&] {
    later = Judge(e2e::TakeScreenshot(ArtifactDir() / "tree-later.png"), expected, n());
    return later.frame != first.frame && later.wrongInside == 0 && later.wrongOutside == 0;
  })) << "after "
      << Describe(first) << ", " << Describe(later);
}

TEST_P(DesktopScale, TheBubbleTheMenuAndTheAboutWindowAreAtTheDesktopsScale) {
  // Resting on the tree: the bubble hangs below-left of the pointer, its corner at the pointer,
  // cut to its own shape enlarged as the window is (the shape's extent is the whole window, and
  // every edge of it falls between two logical pixels).
  const e2e::xdo::Point onTree = TreePixel();
  e2e::xdo::MoveTo(onTree);
  ASSERT_TRUE(e2e::WaitUntil([&] { return Bubble().has_value(); })) << "no hint appeared";
  e2e::TakeScreenshot(ArtifactDir() / "bubble.png");
  const unsigned long bubble = *Bubble();
  const XRect at = x().ScreenRect(bubble);
  EXPECT_EQ(at.right, onTree.x);
  EXPECT_EQ(at.top, onTree.y);
  const std::vector<XRect> shape = x().Shape(bubble, ShapeKind::Bounding);
  ASSERT_GT(shape.size(), 1u);
  XRect extent = shape.front();
  for (const XRect& r : shape)
    extent = {std::min(extent.left, r.left), std::min(extent.top, r.top),
              std::max(extent.right, r.right), std::max(extent.bottom, r.bottom)};
  const auto offGrid = std::find_if(shape.begin(), shape.end(), [&](const XRect& r) {
    return r.left % n() || r.top % n() || r.right % n() || r.bottom % n();
  });
  EXPECT_TRUE(offGrid == shape.end())
      << "a rectangle of the bubble's shape at " << offGrid->left << "," << offGrid->top << " to "
      << offGrid->right << "," << offGrid->bottom;
  EXPECT_EQ(ShapeDifference({extent}, {XRect{0, 0, at.right - at.left, at.bottom - at.top}}), "")
      << "the extent of the bubble's shape";
  e2e::xdo::MoveTo({2, 2});
  ASSERT_TRUE(e2e::WaitUntil([&] { return !Bubble().has_value(); })) << "the hint stayed";

  // The menu at the desktop's scale: N times the size the same program's menu has at scale 1.
  auto menuSize = [&](NativePinewink& program, e2e::xdo::Point at) {
    e2e::xdo::RightClickAt(at);
    const std::optional<unsigned long> menu = program.WaitForMenu();
    if (!menu) throw std::runtime_error("no menu opened");
    const XRect r = x().ScreenRect(*menu);
    e2e::xdo::Key("Escape");
    if (!program.WaitForGone(*menu)) throw std::runtime_error("the menu stayed open");
    return std::make_pair(r.right - r.left, r.bottom - r.top);
  };
  const std::pair<int, int> menu = menuSize(*program_, onTree);
  std::pair<int, int> plainMenu;
  {
    std::unique_ptr<NativePinewink> plain = Start(1);
    plainMenu = menuSize(*plain, plain->TreePixel());
  }
  EXPECT_EQ(menu, std::make_pair(plainMenu.first * n(), plainMenu.second * n()));

  // "About" from the menu: its client N times the layout's size, its frame centred on the screen,
  // and its "close" button where the layout puts it, in logical pixels.
  e2e::xdo::RightClickAt(onTree);
  const std::optional<unsigned long> opened = program_->WaitForMenu();
  ASSERT_TRUE(opened) << "no menu opened";
  e2e::xdo::Key("Down");
  e2e::xdo::Key("Return");
  const std::optional<unsigned long> about = program_->WaitForDialog(kAboutTitle);
  ASSERT_TRUE(about) << "\"About\" showed no window";
  e2e::TakeScreenshot(ArtifactDir() / "about.png");
  const XRect client = x().ScreenRect(*about);
  EXPECT_EQ(client.right - client.left, kAboutWidth * n());
  EXPECT_EQ(client.bottom - client.top, kAboutHeight * n());
  const XRect frame = x().OuterRect(x().TopLevelOf(*about));
  EXPECT_LE(std::abs((frame.left + frame.right) / 2 - 1024 / 2), n())
      << "frame from " << frame.left << " to " << frame.right;
  EXPECT_LE(std::abs((frame.top + frame.bottom) / 2 - 768 / 2), n())
      << "frame from " << frame.top << " to " << frame.bottom;
  e2e::xdo::ClickAt({client.left + (8 + 16) * n(), client.top + (108 + 10) * n()});
  EXPECT_TRUE(program_->WaitForGone(*about)) << "\"close\" is not where it is drawn";
}

// The pixels on one line of the screen that the drag's dotted outline inverted.
int InvertedAlong(const e2e::Image& screen, int x0, int y0, int x1, int y1) {
  const e2e::Pixel inverted{static_cast<uint8_t>(~kBackdropPixel.r),
                            static_cast<uint8_t>(~kBackdropPixel.g),
                            static_cast<uint8_t>(~kBackdropPixel.b)};
  int count = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) count += screen.At(x, y) == inverted;
  return count;
}

TEST_P(DesktopScale, TheDragsToleranceIsInLogicalPixelsAndItsOutlineWhereTheTreeWillGo) {
  const XRect start = x().ScreenRect(tree_);
  // 5 logical pixels move nothing; 6 start the drag, and the release moves the tree by them.
  // The second press is elsewhere on the tree, or the two would make a double-click.
  auto pressMoveRelease = [](e2e::xdo::Point at, int dx, int dy) {
    e2e::xdo::MoveTo(at);
    e2e::Run({"xdotool", "mousedown", "1"});
    e2e::xdo::MoveTo({at.x + dx, at.y + dy});
    std::this_thread::sleep_for(100ms);  // a hand's pause: the program sees the move as its own
    e2e::Run({"xdotool", "mouseup", "1"});
  };
  pressMoveRelease(TreePixel(), 5 * n(), -5 * n());
  pressMoveRelease(TreePixel(kTreeHeight * 3 / 4), -6 * n(), 0);
  const XRect movedBy6{start.left - 6 * n(), start.top, start.right - 6 * n(), start.bottom};
  ASSERT_TRUE(e2e::WaitUntil([&] { return x().ScreenRect(tree_) == movedBy6; }))
      << "the tree stands at " << x().ScreenRect(tree_).left << "," << x().ScreenRect(tree_).top;

  // Held in the middle of a drag, the dotted outline stands where the tree will go, at its
  // size on the screen: over the desktop its top and left edges and the right edge's upper part.
  const int dx = -40 * n(), dy = -30 * n();
  const e2e::xdo::Point from = TreePixel();
  e2e::xdo::MoveTo(from);
  e2e::Run({"xdotool", "mousedown", "1"});
  for (int step = 1; step <= 8; ++step)
    e2e::xdo::MoveTo({from.x + dx * step / 8, from.y + dy * step / 8});
  const XRect target{movedBy6.left + dx, movedBy6.top + dy, movedBy6.right + dx,
                     movedBy6.bottom + dy};
  const int width = target.right - target.left;
  int top = 0, left = 0, right = 0;
  const bool drawn = e2e::WaitUntil([&] {
    const e2e::Image screen = e2e::TakeScreenshot(ArtifactDir() / "drag.png");
    top = InvertedAlong(screen, target.left, target.top, target.right - 1, target.top);
    left = InvertedAlong(screen, target.left, target.top, target.left, movedBy6.top - 1);
    right = InvertedAlong(screen, target.right - 1, target.top, target.right - 1, movedBy6.top - 1);
    // Every other pixel of a dotted line.
    return top >= width / 2 - 1 && left >= -dy / 2 - 1 && right >= -dy / 2 - 1;
  });
  e2e::Run({"xdotool", "mouseup", "1"});
  EXPECT_TRUE(drawn) << "of the outline's edges, " << top << " of " << width << " pixels on top, "
                     << left << " and " << right << " of " << -dy << " on the left and right";
  EXPECT_TRUE(e2e::WaitUntil([&] { return x().ScreenRect(tree_) == target; }))
      << "the tree stands at " << x().ScreenRect(tree_).left << "," << x().ScreenRect(tree_).top;
}

// The desktop's own scale setting instead of GDK_SCALE: the tree starts at it, and follows it
// when the user changes it while the tree is up.
TEST(DesktopScaleSettingTest, TheTreeStartsAtTheDesktopsScaleAndFollowsAChange) {
  LINUX_E2E_REQUIRE_DISPLAY();
  X11Windows x;
  const WindowManager windowManager;
  const SolidWindow backdrop(SolidWindow::Kind::Backdrop, XRect{0, 0, 1024, 768}, kBackdrop);
  e2e::xdo::MoveTo({2, 2});
  DesktopScaleSetting setting(2);
  std::unique_ptr<NativePinewink> program;
  {
    const e2e::ScopedEnvironment noGdkScale("GDK_SCALE", std::nullopt);
    program = std::make_unique<NativePinewink>(x, ArtifactDir());
  }
  const std::vector<XRect> outline = StoredOutline();
  // Each scale as the tree is shown at it: its size, its shape, its pixels.
  auto shownAt = [&](int n, const char* screenshot) {
    const unsigned long tree = program->Tree();
    XRect at;
    EXPECT_TRUE(e2e::WaitUntil([&] {
      at = x.ScreenRect(tree);
      return at.right - at.left == kTreeWidth * n && at.bottom - at.top == kTreeHeight * n;
    })) << "at scale "
        << n << " the tree is " << at.right - at.left << " wide";
    EXPECT_TRUE(e2e::WaitUntil([&] {
      return ShapeDifference(x.Shape(tree, ShapeKind::Bounding), Scaled(outline, n)).empty() &&
             ShapeDifference(x.Shape(tree, ShapeKind::Input), Scaled(outline, n)).empty();
    })) << "at scale "
        << n << ": " << ShapeDifference(x.Shape(tree, ShapeKind::Bounding), Scaled(outline, n));
    // Two frames of the twinkle: the one drawn as the window is exposed, and a frame change,
    // which is drawn straight onto the window.
    Judgement first, later;
    EXPECT_TRUE(e2e::WaitUntil([&] {
      first = Judge(e2e::TakeScreenshot(ArtifactDir() / screenshot), x.ScreenRect(tree), n);
      return first.wrongInside == 0 && first.wrongOutside == 0;
    })) << "at scale "
        << n << ", " << Describe(first);
    EXPECT_TRUE(e2e::WaitUntil([&] {
      later = Judge(e2e::TakeScreenshot(ArtifactDir() / screenshot), x.ScreenRect(tree), n);
      return later.frame != first.frame && later.wrongInside == 0 && later.wrongOutside == 0;
    })) << "at scale "
        << n << ", after " << Describe(first) << ", " << Describe(later);
  };
  shownAt(2, "scale-2.png");
  setting.Set(1);
  shownAt(1, "scale-1.png");
  setting.Set(2);
  shownAt(2, "scale-2-again.png");
}

INSTANTIATE_TEST_SUITE_P(Scales, DesktopScale, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Scale" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace linux_e2e
