// The native pinewink on KDE's compositor (KWin 5.27, nested in the test's X display), whose
// layer shell has no keyboard "on demand": the tree is a layer surface in the output's
// bottom-right corner, its menu opens on a right-click and is worked by its keys (Escape closes
// it, the arrows and Return choose), and the program prints nothing at all, not even
// gtk-layer-shell's warning about the keyboard mode, which GLib prints without a domain.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "harness/desktop.h"
#include "harness/kwin_session.h"
#include "harness/wait.h"
#include "native_pinewink.h"

namespace linux_e2e {
namespace {

class KwinLayerSurface : public ::testing::Test {
 protected:
  void SetUp() override {
    LINUX_E2E_REQUIRE_KWIN();
    kwin_ = std::make_unique<KwinSession>(ArtifactDir());
    kwin_->PointerTo(2, 2);  // far from the tree's corner
    std::filesystem::remove(log_);
    program_ = std::make_unique<e2e::ChildProcess>(
        kwin_->ClientCommand({"GSETTINGS_BACKEND=memory", PINEWINK_PROGRAM}), log_, ArtifactDir());
  }
  void TearDown() override {
    if (!program_) return;
    if (program_->Running()) {
      program_->Signal(SIGTERM);
      if (!program_->WaitForExit(e2e::kDeadline)) program_->Kill();
    }
    program_.reset();
    kwin_.reset();
    EXPECT_EQ(Printed(), "") << "the program printed this (" << log_.string() << ")";
  }

  std::string Printed() const {
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The output's bottom-right corner, 2 px from its right edge, as on sway; the output is as
  // large as the screenshot.
  static XRect CornerOf(const e2e::Image& screen) {
    return XRect{screen.width - 2 - kTreeWidth, screen.height - kTreeHeight, screen.width - 2,
                 screen.height};
  }
  e2e::Image Screen() {
    return kwin_->Screenshot(ArtifactDir() / ("screen-" + std::to_string(shots_++ % 4) + ".png"));
  }
  bool ShowsTreeInTheCorner() {
    return e2e::WaitUntil([&] {
             const e2e::Image screen = Screen();
             return !program_->Running() ||
                    FrameOnScreen(screen, CornerOf(screen), outline_, frames_) >= 0;
           }) &&
           program_->Running();
  }
  // The pixels left of and above the tree, where its menu opens.
  std::vector<e2e::Pixel> MenuArea() {
    const e2e::Image screen = Screen();
    const XRect tree = CornerOf(screen);
    std::vector<e2e::Pixel> area;
    for (int y = tree.bottom - 260; y < tree.bottom; ++y)
      for (int x = tree.left - 150; x < tree.left; ++x) area.push_back(screen.At(x, y));
    return area;
  }
  // A right-click on the tree's middle; the pointer then goes off it, where no hint opens.
  bool OpensTheMenu(const std::vector<e2e::Pixel>& closed) {
    const XRect tree = CornerOf(Screen());
    kwin_->Click(tree.left + kTreeWidth / 2, tree.top + kTreeHeight * 2 / 3, 3);
    kwin_->PointerTo(2, 2);
    return e2e::WaitUntil([&] { return MenuArea() != closed; });
  }

  std::unique_ptr<KwinSession> kwin_;
  std::unique_ptr<e2e::ChildProcess> program_;
  const std::filesystem::path log_ = ArtifactDir() / "pinewink.log";
  const std::vector<XRect> outline_ = StoredOutline();
  const std::vector<imaging::IndexedImage> frames_ = Frames();
  int shots_ = 0;  // the last few kept, for a failing case
};

TEST_F(KwinLayerSurface, StandsInTheOutputsCorner) {
  EXPECT_TRUE(ShowsTreeInTheCorner()) << "no tree in the output's corner";
}

TEST_F(KwinLayerSurface, ItsMenuIsWorkedByItsKeys) {
  ASSERT_TRUE(Covers(outline_, kTreeWidth / 2, kTreeHeight * 2 / 3));
  ASSERT_TRUE(ShowsTreeInTheCorner()) << "no tree in the output's corner";
  const std::vector<e2e::Pixel> closed = MenuArea();

  ASSERT_TRUE(OpensTheMenu(closed)) << "no menu opened on the tree";
  kwin_->Key("Escape");
  ASSERT_TRUE(e2e::WaitUntil([&] { return MenuArea() == closed; })) << "Escape left the menu up";

  ASSERT_TRUE(OpensTheMenu(closed)) << "no menu opened on the tree a second time";
  for (int i = 0; i < DownPressesTo(MenuItem::kExit); ++i) kwin_->Key("Down");
  kwin_->Key("Return");
  const std::optional<int> status = program_->WaitForExit(e2e::kDeadline);
  ASSERT_TRUE(status) << "Exit chosen by the keys left the program running";
  EXPECT_EQ(*status, 0);
}

}  // namespace
}  // namespace linux_e2e
