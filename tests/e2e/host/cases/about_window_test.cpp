// The About window of the real pinewink.exe under Wine: created hidden and top-most at start-up,
// shown centred by "About" without a taskbar button, its texts and picture on the screen, the
// support link handed to the shell at the press, and "close" and a close request hiding it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "harness/browser_stand_in.h"
#include "harness/driver.h"
#include "harness/environment.h"
#include "harness/process.h"
#include "harness/program_facts.h"
#include "harness/screenshot.h"
#include "harness/stated_start.h"
#include "harness/wait.h"
#include "harness/wine_app.h"
#include "harness/xdo.h"

namespace e2e {
namespace {

constexpr int kClientWidth = 289;
constexpr int kClientHeight = 149;
constexpr std::uint32_t kWsSysMenu = 0x00080000;
// The support site of a default build (SUPPORT_SITE_ADDRESS in the top CMakeLists.txt).
const char kSupportSite[] = "https://pinewink.example/";

// How many pixels of a screen rectangle are within `tolerance` of a colour in every channel.
int CountNear(const Image& image, const Rect& area, Pixel colour, int tolerance = 40) {
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      const Pixel p = image.At(x, y);
      if (std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
          std::abs(p.b - colour.b) <= tolerance)
        ++count;
    }
  }
  return count;
}

class AboutWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    E2E_REQUIRE_DISPLAY();
    browser_ = std::make_unique<BrowserStandIn>(ArtifactDir());
    app_ = std::make_unique<WineApp>(driver_, Win32Bin() / "pinewink.exe");
    ornament_ = app_->WaitForWindow(WindowQuery::WithTitle(kTreeTitle, true));
    about_ = app_->WaitForWindow(WindowQuery::WithTitle(kAboutTitle));
    WaitForQuietScreen(driver_, app_->WindowsPid());
  }
  void TearDown() override {
    app_.reset();  // the program first: it may still be handing an address to the stand-in
    browser_.reset();
  }

  // A point of the tree on the screen: the middle of its widest outline band that is on screen.
  xdo::Point TreePoint() {
    const WindowFacts tree = driver_.Info(ornament_);
    const int screenHeight = driver_.Metric("SM_CYSCREEN");
    const Rect* widest = nullptr;
    for (const Rect& band : tree.regionRects) {
      if (tree.windowRect.top + band.bottom > screenHeight) continue;
      if (!widest || band.Width() > widest->Width()) widest = &band;
    }
    if (!widest) throw std::runtime_error("no part of the tree is on the screen");
    return {tree.windowRect.left + (widest->left + widest->right) / 2,
            tree.windowRect.top + (widest->top + widest->bottom) / 2};
  }

  // Right-click on the tree and pick the menu's first item, "About".
  void ChooseAbout() {
    xdo::RightClickAt(TreePoint());
    const std::optional<Hwnd> menu =
        driver_.FindWindow(WindowQuery::WithClass("#32768", true), kDeadline);
    ASSERT_TRUE(menu) << "the popup menu did not open";
    const Rect items = driver_.Info(*menu).windowRect;
    xdo::ClickAt({items.left + 20, items.top + 10});
    ASSERT_TRUE(WaitUntil([&] { return driver_.Info(about_).visible; }))
        << "\"About\" did not show the window";
    // Under a window manager the window is visible to the program before the manager has framed
    // and activated it; a press on its caption before then goes nowhere.
    ASSERT_TRUE(WaitUntil([&] { return driver_.Foreground() == about_; }))
        << "the About window did not become active";
    WaitForQuietScreen(driver_, app_->WindowsPid());
  }

  // Right-click on the tree and walk down the menu to the item, then choose it.
  void ChooseMenuItemByKeys(MenuItem item) {
    xdo::RightClickAt(TreePoint());
    const std::optional<Hwnd> menu =
        driver_.FindWindow(WindowQuery::WithClass("#32768", true), kDeadline);
    ASSERT_TRUE(menu) << "the popup menu did not open";
    for (int i = 0; i < DownPressesTo(item); ++i)
      driver_.Post(*menu, "WM_KEYDOWN", 0x28 /* VK_DOWN */);
    driver_.Post(*menu, "WM_KEYDOWN", 0x0D /* VK_RETURN */);
    ASSERT_TRUE(WaitUntil([&] { return !driver_.Info(*menu).visible; })) << "the menu stayed open";
  }

  // The About window's client point on the screen (a fixed frame: equal sides, caption on top).
  xdo::Point OnScreen(int clientX, int clientY) {
    const Rect frame = driver_.Info(about_).windowRect;
    const int side = (frame.Width() - kClientWidth) / 2;
    const int top = frame.Height() - kClientHeight - side;
    return {frame.left + side + clientX, frame.top + top + clientY};
  }
  Rect ClientArea(int left, int top, int right, int bottom) {
    const xdo::Point a = OnScreen(left, top);
    const xdo::Point b = OnScreen(right, bottom);
    return {a.x, a.y, b.x, b.y};
  }
  void PressClose() { xdo::ClickAt(OnScreen(8 + 16, 108 + 10)); }
  xdo::Point OnLink() { return OnScreen(96 + 24, 40 + 9); }

  // Windows of the program that would carry a taskbar button, or are unowned and visible.
  std::vector<WindowSummary> VisibleUnowned() {
    std::vector<WindowSummary> found;
    for (const WindowSummary& w : driver_.Windows(app_->WindowsPid())) {
      if (w.visible && (w.owner == 0 || w.taskbarButton)) found.push_back(w);
    }
    return found;
  }
  void ExpectNoVisibleUnownedWindowFor(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    do {
      for (const WindowSummary& w : VisibleUnowned())
        ADD_FAILURE() << "visible unowned window " << HwndText(w.hwnd) << " " << w.className;
    } while (std::chrono::steady_clock::now() < end);
  }

  Driver driver_;
  std::unique_ptr<BrowserStandIn> browser_;
  std::unique_ptr<WineApp> app_;
  Hwnd ornament_ = 0;
  Hwnd about_ = 0;
};

TEST_F(AboutWindowTest, ExistsHiddenAndTopMostFromStartUp) {
  const WindowFacts about = driver_.Info(about_);
  EXPECT_FALSE(about.visible);
  EXPECT_TRUE(about.topmost);
  EXPECT_TRUE(about.caption);
  EXPECT_EQ(about.style & kWsSysMenu, 0u) << "no system menu, no caption buttons";
  EXPECT_EQ(about.owner, driver_.Info(ornament_).owner) << "owned by the application window";
  EXPECT_FALSE(about.ownerVisible);
  EXPECT_EQ(about.clientRect, (Rect{0, 0, kClientWidth, kClientHeight}));
  EXPECT_TRUE(driver_.TaskbarButtons(app_->WindowsPid()).empty());
}

TEST_F(AboutWindowTest, AboutShowsItCentredActiveAndWithoutATaskbarButton) {
  ChooseAbout();
  const WindowFacts about = driver_.Info(about_);
  EXPECT_TRUE(about.topmost);
  EXPECT_EQ(about.clientRect, (Rect{0, 0, kClientWidth, kClientHeight}));
  const int screenWidth = driver_.Metric("SM_CXSCREEN");
  const int screenHeight = driver_.Metric("SM_CYSCREEN");
  EXPECT_EQ(about.windowRect.left, (screenWidth - about.windowRect.Width()) / 2);
  EXPECT_EQ(about.windowRect.top, (screenHeight - about.windowRect.Height()) / 2);
  EXPECT_TRUE(WaitUntil([&] { return driver_.Foreground() == about_; })) << "shown active";
  // Long enough for three ticks of the window's timer, each of which reorders both windows.
  ExpectNoVisibleUnownedWindowFor(1500ms);
  EXPECT_TRUE(driver_.Info(ornament_).topmost);
}

// "TopMost" switched off: the About window's timer puts the tree back into the top-most band,
// and "close" leaves it there.
TEST_F(AboutWindowTest, ShownAboutWindowPutsTheTreeBackOnTopWhateverTopMostSays) {
  ChooseMenuItemByKeys(MenuItem::kTopMost);
  ASSERT_TRUE(WaitUntil([&] { return !driver_.Info(ornament_).topmost; }))
      << "\"TopMost\" did not take the tree out of the band";
  ChooseAbout();
  EXPECT_TRUE(WaitUntil([&] { return driver_.Info(ornament_).topmost; }))
      << "no tick put the tree back on top";
  PressClose();
  ASSERT_TRUE(WaitUntil([&] { return !driver_.Info(about_).visible; }));
  EXPECT_TRUE(driver_.Info(ornament_).topmost);
  EXPECT_TRUE(driver_.TaskbarButtons(app_->WindowsPid()).empty());
}

TEST_F(AboutWindowTest, ScreenShowsTheTextsThePictureAndTheButton) {
  ChooseAbout();
  xdo::MoveTo({5, 5});  // off the window, so the link shows its normal colour
  const Image screen = TakeScreenshot(ArtifactDir() / "about.png");
  const Rect frame = driver_.Info(about_).windowRect;
  e2e::Run({"convert", (ArtifactDir() / "about.png").string(), "-crop",
            std::to_string(frame.Width()) + "x" + std::to_string(frame.Height()) + "+" +
                std::to_string(frame.left) + "+" + std::to_string(frame.top),
            "+repage", (ArtifactDir() / "about_window.png").string()});

  const Pixel green{0, 128, 0}, blue{0, 0, 255}, purple{128, 0, 128}, white{255, 255, 255},
      text{0, 0, 0};
  EXPECT_GT(CountNear(screen, ClientArea(72, 8, 278, 28), green), 40) << "the product name";
  EXPECT_GT(CountNear(screen, ClientArea(96, 40, kClientWidth, 60), blue), 40) << "the link";
  EXPECT_GT(CountNear(screen, ClientArea(24, 80, kClientWidth, 106), text), 100) << "two lines";
  EXPECT_GT(CountNear(screen, ClientArea(48, 112, 254, 125), text), 40) << "the credit";
  EXPECT_GT(CountNear(screen, ClientArea(8, 108, 41, 128), purple, 30), 10) << "\"close\"";
  // The tree, stretched and opaque: its white background and its green branches.
  const Rect picture = ClientArea(8, 8, 57, 73);
  EXPECT_GT(CountNear(screen, picture, white, 10), 200);
  EXPECT_GT(CountNear(screen, picture, {0, 128, 0}, 60), 200);
  // The link's text ends inside the window.  In a substitute font wider than "MS Sans Serif" it
  // runs off the edge: Wine finds its own copy of that font only in the prefix's Fonts folder.
  EXPECT_EQ(CountNear(screen, ClientArea(kClientWidth - 4, 40, kClientWidth, 60), blue), 0)
      << "the link is cut off at the window's edge; is Wine's MS Sans Serif in "
         "C:\\windows\\Fonts of the prefix?";
}

// Every text whole: each ends a few pixels short of the window's right edge.  A text in a font
// wider than the layout's runs on to the edge and is cut there ("Pinewink MP3 Player 1.(").
TEST_F(AboutWindowTest, EveryTextEndsInsideTheWindow) {
  ChooseAbout();
  xdo::MoveTo({5, 5});  // off the window, so the link shows its normal colour
  const Image screen = TakeScreenshot(ArtifactDir() / "about.png");
  struct Text {
    const char* what;
    int top, bottom;
    Pixel colour;
  };
  const Text texts[] = {{"the product name", 8, 28, {0, 128, 0}},
                        {"the link", 40, 60, {0, 0, 255}},
                        {"the description's first line", 80, 93, {0, 0, 0}},
                        {"the description's second line", 93, 106, {0, 0, 0}},
                        {"the credit", 112, 125, {0, 0, 0}}};
  constexpr int kMargin = 3;
  const xdo::Point origin = OnScreen(0, 0);
  for (const Text& text : texts) {
    int rightmost = -1;  // client column of the text's last pixel
    for (int x = 0; x < kClientWidth; ++x) {
      const Rect column{origin.x + x, origin.y + text.top, origin.x + x + 1,
                        origin.y + text.bottom};
      if (CountNear(screen, column, text.colour) > 0) rightmost = x;
    }
    EXPECT_GE(rightmost, 0) << text.what << " is not on the screen";
    EXPECT_LT(rightmost, kClientWidth - kMargin)
        << text.what << " runs on to the window's edge (its last pixel at column " << rightmost
        << " of " << kClientWidth << "); is Wine's MS Sans Serif in C:\\windows\\Fonts of the "
        << "prefix?";
  }
}

TEST_F(AboutWindowTest, PressOnTheLinkHandsTheAddressToTheShell) {
  ChooseAbout();
  const Rect link = ClientArea(96, 40, kClientWidth, 60);
  xdo::MoveTo(OnLink());
  EXPECT_TRUE(WaitUntil([&] {
    return CountNear(TakeScreenshot(ArtifactDir() / "hover.png"), link, {255, 0, 0}) > 40;
  })) << "red while hovered in the active window";

  e2e::Run({"xdotool", "mousedown", "1"});
  EXPECT_TRUE(WaitUntil([&] { return !browser_->Opened().empty(); }))
      << "the press alone opens the address";
  // Released off the link: the press is not cancelled, and the link shows it was followed.
  xdo::MoveTo({5, 5});
  e2e::Run({"xdotool", "mouseup", "1"});
  EXPECT_TRUE(WaitUntil([&] {
    return CountNear(TakeScreenshot(ArtifactDir() / "followed.png"), link, {128, 0, 128}) > 40;
  })) << "purple once followed";
  EXPECT_EQ(browser_->Opened(), std::vector<std::string>{kSupportSite});
  EXPECT_TRUE(driver_.TaskbarButtons(app_->WindowsPid()).empty());
}

TEST_F(AboutWindowTest, CloseHidesItAndItComesBackWhereItWasMoved) {
  ChooseAbout();
  const Rect centred = driver_.Info(about_).windowRect;
  // Dragged by its caption, 150 pixels left and 100 up.
  const xdo::Point onCaption{centred.left + 60, centred.top + 8};
  xdo::Drag(onCaption, {onCaption.x - 150, onCaption.y - 100});
  ASSERT_TRUE(WaitUntil([&] { return driver_.Info(about_).windowRect.left == centred.left - 150; }))
      << driver_.Info(about_).windowRect;
  const Rect moved = driver_.Info(about_).windowRect;
  EXPECT_EQ(moved.top, centred.top - 100);

  PressClose();
  ASSERT_TRUE(WaitUntil([&] { return !driver_.Info(about_).visible; })) << "\"close\" hides it";
  EXPECT_TRUE(driver_.TaskbarButtons(app_->WindowsPid()).empty());
  EXPECT_TRUE(driver_.Info(ornament_).topmost);
  EXPECT_TRUE(app_->Running());

  ChooseAbout();
  EXPECT_EQ(driver_.Info(about_).windowRect, moved);
  ExpectNoVisibleUnownedWindowFor(500ms);
}

TEST_F(AboutWindowTest, CloseRequestsHideItLikeClose) {
  ChooseAbout();
  xdo::Key("alt+F4");
  ASSERT_TRUE(WaitUntil([&] { return !driver_.Info(about_).visible; })) << "Alt+F4 hides it";
  EXPECT_TRUE(app_->Running());
  EXPECT_TRUE(driver_.Info(ornament_).visible);
  EXPECT_TRUE(driver_.TaskbarButtons(app_->WindowsPid()).empty());

  ChooseAbout();
  driver_.Post(about_, "WM_CLOSE");
  ASSERT_TRUE(WaitUntil([&] { return !driver_.Info(about_).visible; })) << "WM_CLOSE hides it";
  EXPECT_TRUE(app_->Running());
  EXPECT_TRUE(driver_.TaskbarButtons(app_->WindowsPid()).empty());
}

}  // namespace
}  // namespace e2e
