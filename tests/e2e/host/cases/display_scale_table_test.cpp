// The tree and the About window at the display scales a Windows user meets, 100 %, 150 % and
// 200 % (96, 144 and 192 dpi in HKCU\Control Panel\Desktop\LogPixels), each on a Wine prefix of
// its own: the tree drawn N times its size (N = 1, 2, 2: the scale rounded, halves up), every
// pixel of the art an N x N block of its colour in two frames of the twinkle, the outline
// enlarged the same way, the corner rule in the program's pixels, the drag's 5 pixels counted in
// the program's pixels, and the About window's texts whole at that size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "harness/environment.h"
#include "harness/fresh_wine_prefix.h"
#include "harness/pinewink_app.h"
#include "harness/process.h"
#include "harness/scoped_environment.h"
#include "harness/screenshot.h"
#include "harness/stated_start.h"
#include "harness/stored_art.h"
#include "harness/xdo.h"

namespace e2e {
namespace {

struct DisplayScale {
  int dpi;
  int n;  // device pixels per program pixel
};

void PrintTo(const DisplayScale& scale, std::ostream* out) {
  *out << scale.dpi << " dpi";
}

// The About window's client size in the program's pixels.
constexpr int kAboutWidth = 289, kAboutHeight = 149;

void Xdotool(std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  const CommandResult result = Run(args, 30s);
  ASSERT_TRUE(result.Succeeded()) << CommandLine(args) << ": " << result.err;
}

// Presses on the point, moves by (dx, dy) and releases there after a hand's pause.
void PressMoveRelease(xdo::Point at, int dx, int dy) {
  Xdotool({"mousemove", std::to_string(at.x), std::to_string(at.y), "mousedown", "1"});
  Xdotool({"mousemove", std::to_string(at.x + dx), std::to_string(at.y + dy)});
  std::this_thread::sleep_for(100ms);
  Xdotool({"mouseup", "1"});
}

// Which of the four frames the tree on the screen shows, with every program pixel inside the
// outline an n x n block of that frame's colour at that pixel; 0 when it is none of them.
int FrameOnScreen(const Image& screen, const Rect& window, int n,
                  const std::vector<Rect>& outline, const std::vector<Image>& frames,
                  std::string& why) {
  for (int number = 1; number <= 4; ++number) {
    const Image& frame = frames[number - 1];
    bool all = true;
    for (int y = 0; y < kTreeHeight && all; ++y) {
      for (int x = 0; x < kTreeWidth && all; ++x) {
        if (!Inside(outline, x, y)) continue;
        const int sy = window.top + y * n, sx = window.left + x * n;
        if (sy + n > screen.height) continue;  // the foot may stand below the screen's edge
        for (int dy = 0; dy < n && all; ++dy) {
          for (int dx = 0; dx < n && all; ++dx) {
            if (!(screen.At(sx + dx, sy + dy) == frame.At(x, y))) {
              all = false;
              if (number == 1) {
                why = "art pixel " + std::to_string(x) + "," + std::to_string(y) +
                      " is not a block of its colour at device " + std::to_string(dx) + "," +
                      std::to_string(dy) + " of its block";
              }
            }
          }
        }
      }
    }
    if (all) return number;
  }
  return 0;
}

// The leftmost and rightmost client columns (device pixels) from `from` on, in rows
// [top, bottom), where a pixel is within 40 of the colour; -1 for both when there is none.
std::pair<int, int> ColumnsNear(const Image& screen, xdo::Point client, int from, int width,
                                int top, int bottom, Pixel colour) {
  int leftmost = -1, rightmost = -1;
  for (int x = from; x < width; ++x) {
    for (int y = top; y < bottom; ++y) {
      const Pixel p = screen.At(client.x + x, client.y + y);
      if (std::abs(p.r - colour.r) <= 40 && std::abs(p.g - colour.g) <= 40 &&
          std::abs(p.b - colour.b) <= 40) {
        if (leftmost < 0) leftmost = x;
        rightmost = x;
        break;
      }
    }
  }
  return {leftmost, rightmost};
}

class DisplayScaleTable : public ::testing::TestWithParam<DisplayScale> {};

TEST_P(DisplayScaleTable, TreeInBlocksAtTheCornerDragInProgramPixelsAndAboutWhole) {
  E2E_REQUIRE_DISPLAY();
  const int dpi = GetParam().dpi, n = GetParam().n;
  Driver driver;
  EnterStatedStart(driver, "pinewink.exe");
  FreshWinePrefix prefix(ArtifactDir() / "prefix");
  // As scripts/prepare-prefix gives every prefix: Wine's own fonts, without which the About
  // window's texts fall back to wider faces.
  std::filesystem::create_directories((prefix.Path() / "drive_c") / "windows" / "Fonts");
  for (const auto& font : std::filesystem::directory_iterator("/usr/share/wine/fonts")) {
    std::filesystem::copy_file(font.path(), (prefix.Path() / "drive_c") / "windows" / "Fonts" / font.path().filename(),
                               std::filesystem::copy_options::skip_existing);
  }
  ASSERT_TRUE(e2e::Run({"wine", "reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t",
                   "REG_DWORD", "/d", std::to_string(dpi), "/f"})
                  .Succeeded());
  if (!std::getenv("PINEWINK_WINDOW_MANAGER")) {
    // As the test environment's prefix: Wine manages its windows itself on a bare display.
    e2e::Run({"wine", "reg", "add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "Managed", "/t",
         "REG_SZ", "/d", "N", "/f"});
  }
  Pinewink program(driver);
  const Hwnd tree = program.Ornament();
  WaitForQuietScreen(driver, program.App().WindowsPid());
  xdo::MoveTo(kParkedPointer);

  // Size, outline and place, in device pixels.
  const WindowFacts facts = driver.Info(tree);
  EXPECT_EQ(facts.clientRect, (Rect{0, 0, kTreeWidth * n, kTreeHeight * n}));
  const std::vector<Rect> outline = StoredOutline();
  std::vector<Rect> enlarged;
  for (const Rect& r : outline) enlarged.push_back({r.left * n, r.top * n, r.right * n, r.bottom * n});
  EXPECT_EQ(facts.regionRects, enlarged) << "the region is the outline, each pixel n x n";
  const Rect workArea = driver.WorkArea();
  const int right = std::min(driver.Metric("SM_CXFULLSCREEN") / n - 2, workArea.right / n);
  const int bottom = std::min(driver.Metric("62" /*SM_CYMAXIMIZED*/) / n - 8, workArea.bottom / n);
  EXPECT_EQ(facts.windowRect,
            (Rect{(right - kTreeWidth) * n, (bottom - kTreeHeight) * n, right * n, bottom * n}))
      << "the corner rule in the program's pixels";
  std::cout << "[ measured ] " << dpi << " dpi: window " << facts.windowRect << ", client "
            << facts.clientRect.Width() << "x" << facts.clientRect.Height() << ", "
            << facts.regionRects.size() << " region rectangles\n";

  // Two frames of the twinkle, each pixel of the art a block of its colour.
  std::vector<Image> frames;
  for (int number = 1; number <= 4; ++number) frames.push_back(StoredFrame(number));
  std::set<int> seen;
  std::string why;
  for (int shot = 0; shot < 40 && seen.size() < 2; ++shot) {
    const Image screen = TakeScreenshot(ArtifactDir() / ("tree-" + std::to_string(shot) + ".png"));
    if (const int frame = FrameOnScreen(screen, facts.windowRect, n, outline, frames, why)) {
      seen.insert(frame);
    }
    std::this_thread::sleep_for(150ms);
  }
  EXPECT_GE(seen.size(), 2u) << "the screen showed no two frames of the art in blocks: " << why;

  // The drag's tolerance counts the program's pixels: 5 of them move nothing, 6 move the tree
  // by 6 of them.
  auto treePoint = [&](int fromTop) {
    for (int y = fromTop; y < kTreeHeight; ++y) {
      if (Inside(outline, kTreeWidth / 2, y))
        return xdo::Point{facts.windowRect.left + (kTreeWidth / 2) * n + n / 2,
                          facts.windowRect.top + y * n + n / 2};
    }
    throw std::runtime_error("no tree pixel on the middle column");
  };
  PressMoveRelease(treePoint(40), 5 * n, -5 * n);
  PressMoveRelease(treePoint(70), -6 * n, 0);
  const Rect movedBy6{facts.windowRect.left - 6 * n, facts.windowRect.top,
                      facts.windowRect.right - 6 * n, facts.windowRect.bottom};
  EXPECT_TRUE(WaitUntil([&] { return driver.Info(tree).windowRect == movedBy6; }))
      << driver.Info(tree).windowRect << " after moves of 5 and 6 program pixels";
  xdo::MoveTo(kParkedPointer);

  // The About window at the scale, every text whole.
  program.Choose(MenuItem::kAbout);
  const Hwnd about = program.App().WaitForWindow(WindowQuery::WithTitle(kAboutTitle, true));
  xdo::MoveTo(kParkedPointer);  // off the link, which shows its normal colour
  std::this_thread::sleep_for(300ms);
  const WindowFacts aboutFacts = driver.Info(about);
  EXPECT_EQ(aboutFacts.clientRect, (Rect{0, 0, kAboutWidth * n, kAboutHeight * n}));
  const Image screen = TakeScreenshot(ArtifactDir() / "about.png");
  const Rect frame = aboutFacts.windowRect;
  const int side = (frame.Width() - kAboutWidth * n) / 2;
  const xdo::Point client{frame.left + side, frame.bottom - side - kAboutHeight * n};
  // Each text at its label's place (in the program's pixels), ending inside the window.
  struct Text {
    const char* what;
    int left, top, bottom;
    Pixel colour;
  };
  const Text texts[] = {{"the product name", 72, 8, 28, {0, 128, 0}},
                        {"the link", 96, 40, 60, {0, 0, 255}},
                        {"the description's first line", 24, 80, 93, {0, 0, 0}},
                        {"the description's second line", 24, 93, 106, {0, 0, 0}},
                        {"the credit", 48, 112, 125, {0, 0, 0}}};
  for (const Text& text : texts) {
    // From a little left of its place: the picture stands left of the first two.
    const auto [leftmost, rightmost] =
        ColumnsNear(screen, client, (text.left - 2) * n, kAboutWidth * n, text.top * n,
                    text.bottom * n, text.colour);
    EXPECT_GE(rightmost, 0) << text.what << " is not on the screen";
    EXPECT_LE(leftmost, (text.left + 3) * n) << text.what << " starts right of its place";
    EXPECT_LT(rightmost, (kAboutWidth - 3) * n)
        << text.what << " runs on to the window's edge (column " << rightmost << " of "
        << kAboutWidth * n << ")";
    std::cout << "[ measured ] " << dpi << " dpi: " << text.what << " in columns " << leftmost
              << " to " << rightmost << " of " << kAboutWidth * n << "\n";
  }
}

INSTANTIATE_TEST_SUITE_P(Dpi, DisplayScaleTable,
                         ::testing::Values(DisplayScale{96, 1}, DisplayScale{144, 2},
                                           DisplayScale{192, 2}),
                         [](const auto& info) { return std::to_string(info.param.dpi); });

}  // namespace
}  // namespace e2e
