// The native pinewink's dialogs on a small HiDPI Wayland output (sway, headless, 1024 x 768 at
// scale 2: 512 x 384 logical pixels, less than a file chooser asks for): the choosers, the error
// box and About each lie whole on the output, floating (sway tiles a window it does not take for
// a dialog, and cuts it to the tile), as sway's tree has them; and their buttons are pressed with
// the pointer where the screen shows them: the file chooser's "Open" plays the file typed, the
// folder chooser's "Select" the folder, About's "close" closes it.  A chooser fits the tree's
// output also where that is a second, smaller one (800 x 600 at scale 2).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "harness/desktop.h"
#include "harness/heard_tones.h"
#include "harness/media.h"
#include "harness/sink_recorder.h"
#include "harness/sway_session.h"
#include "harness/sway_tree.h"
#include "harness/wait.h"
#include "wayland_pinewink.h"

namespace linux_e2e {
namespace {

constexpr e2e::Pixel kWallpaper{0x30, 0x60, 0x90};

// The pixels of the screen inside a rectangle of the layout.
std::vector<e2e::Pixel> PixelsIn(const e2e::Image& screen, const LayoutRect& r) {
  std::vector<e2e::Pixel> pixels;
  for (int y = r.y; y < r.y + r.height && y < screen.height; ++y)
    for (int x = r.x; x < r.x + r.width && x < screen.width; ++x) pixels.push_back(screen.At(x, y));
  return pixels;
}

class LayerSurfaceDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    LINUX_E2E_REQUIRE_SWAY();
    music_ = std::make_unique<e2e::ScratchFolder>(ArtifactDir() / "music");
  }
  void TearDown() override {
    program_.reset();
    sway_.reset();
  }

  // On an output of 1024 x 768 device pixels at this scale, and when asked, a smaller second one
  // of 800 x 600 right of it.
  WaylandPinewink& Start(int scale = 2, bool secondOutput = false) {
    scale_ = scale;
    sway_ = std::make_unique<SwaySession>(ArtifactDir(), kWallpaper, 0, scale);
    if (secondOutput) sway_->AddSecondOutput(800, 600);
    sway_->PointerTo(2, 2);
    program_ = std::make_unique<WaylandPinewink>(*sway_, music_->Path(), Corner());
    return *program_;
  }
  XRect Corner() const { return WaylandPinewink::Corner(0, scale_); }

  // The dialog of this title once it has the keyboard and lies whole on the output, floating;
  // empty (the failure recorded) when it does not within the common deadline.
  std::optional<SwayWindow> WholeAndFloating(const std::string& title) {
    if (!e2e::WaitUntil([&] { return sway_->IsFocused(title); })) {
      ADD_FAILURE() << "no \"" << title << "\" window has the keyboard";
      return std::nullopt;
    }
    std::optional<SwayWindow> window;
    std::optional<LayoutRect> output;
    const bool fits = e2e::WaitUntil([&] {
      const std::string tree = sway_->Tree();
      window = WindowInTree(tree, title);
      output = window ? OutputInTree(tree, window->output) : std::nullopt;
      return window && output && window->floating && output->Contains(window->rect);
    });
    if (fits) return window;
    if (!window) {
      ADD_FAILURE() << "sway's tree has no \"" << title << "\" window";
    } else {
      ADD_FAILURE() << "\"" << title << "\" is " << (window->floating ? "floating" : "tiled")
                    << " on " << window->output << " at " << window->rect.x << "," << window->rect.y
                    << " " << window->rect.width << "x" << window->rect.height
                    << " on an output of " << (output ? output->width : 0) << "x"
                    << (output ? output->height : 0);
    }
    return std::nullopt;
  }
  bool Gone(const std::string& title) {
    return e2e::WaitUntil([&] { return !WindowInTree(sway_->Tree(), title); });
  }
  // Waits until what was typed into the window shows: its pixels changed since `before`, and
  // stand still.  The keys reach the program some time after they were sent.
  void WaitForTheTypingToShow(const LayoutRect& window, const std::vector<e2e::Pixel>& before) {
    std::vector<e2e::Pixel> last;
    ASSERT_TRUE(e2e::WaitUntil([&] {
      const std::vector<e2e::Pixel> now =
          PixelsIn(sway_->Screenshot(ArtifactDir() / "typing.png"), window);
      const bool settled = now != before && now == last;
      last = now;
      return settled;
    })) << "the typed text never showed in the window";
  }
  // A chooser's accept button: the right-most of its header bar.
  static std::pair<int, int> AcceptButton(const LayoutRect& chooser) {
    return {chooser.x + chooser.width - 45, chooser.y + 22};
  }

  std::unique_ptr<SwaySession> sway_;
  std::unique_ptr<e2e::ScratchFolder> music_;
  std::unique_ptr<WaylandPinewink> program_;
  int scale_ = 1;
};

struct ChooserCase {
  const char* name;
  MenuItem item;
  const char* title;
  bool folder;                // a folder is chosen, else a file
  bool treeOnASmallerOutput;  // the tree dragged onto a second output, smaller than the first
  friend std::ostream& operator<<(std::ostream& out, const ChooserCase& c) { return out << c.name; }
};

class LayerSurfaceChoosers : public LayerSurfaceDialogs,
                             public ::testing::WithParamInterface<ChooserCase> {};

TEST_P(LayerSurfaceChoosers, LieWholeOnTheOutputFloatingAndTheirAcceptButtonIsPressedThere) {
  LINUX_E2E_REQUIRE_SOUND();
  const ChooserCase& chooser = GetParam();
  const std::filesystem::path folder = music_->Path() / "carols";
  std::filesystem::create_directories(folder);
  e2e::MakeToneMp3(folder / "carol.mp3", 880, 1.0);
  e2e::SinkRecorder recorder(std::getenv("PINEWINK_NULL_SINK"), ArtifactDir() / "sink.raw");
  WaylandPinewink& program = Start(2, chooser.treeOnASmallerOutput);
  XRect tree = Corner();
  if (chooser.treeOnASmallerOutput) {
    // Near the second output's bottom-right corner (400 x 300 logical pixels, right of the
    // first's 512).
    const int left = SwaySession::kWidth / 2 + 400 - 10 - kTreeWidth, top = 300 - 10 - kTreeHeight;
    program.DragTreeBy({tree.left + kTreeWidth / 2, tree.top + kTreeHeight / 2}, left - tree.left,
                       top - tree.top);
    tree = XRect{left, top, left + kTreeWidth, top + kTreeHeight};
    ASSERT_TRUE(program.ShowsTreeAt(tree)) << "the tree did not go onto the second output";
    // That output has the focus (sway opens a window on the focused output; moving the pointer
    // there does not move the focus in sway 1.7), and the tree is double-clicked there, which is
    // "Play File": chosen from the menu, the pointer would be parked on the first output.
    ASSERT_EQ(chooser.item, MenuItem::kPlayFile);
    sway_->Command("focus output HEADLESS-2");
    const int x = tree.left + kTreeWidth / 2, y = tree.top + kTreeHeight / 2 + 25;
    sway_->Click(x, y, "button1");
    sway_->Click(x, y, "button1");
  } else {
    // The chooser opens over the place where Choose watches the menu go.
    program.PickFromTheMenu(chooser.item, tree);
  }
  const std::optional<SwayWindow> dialog = WholeAndFloating(chooser.title);
  ASSERT_TRUE(dialog);
  if (chooser.treeOnASmallerOutput) {
    ASSERT_EQ(dialog->output, "HEADLESS-2") << "sway opened the chooser on the other output";
  }
  const std::vector<e2e::Pixel> before =
      PixelsIn(sway_->Screenshot(ArtifactDir() / "chooser.png"), dialog->rect);
  sway_->Key("ctrl+l");
  sway_->Type((chooser.folder ? folder : folder / "carol.mp3").string());
  ASSERT_NO_FATAL_FAILURE(WaitForTheTypingToShow(dialog->rect, before));
  const auto [x, y] = AcceptButton(dialog->rect);
  sway_->Click(x, y, "button1");
  sway_->PointerTo(2, 2);
  EXPECT_TRUE(Gone(chooser.title)) << "the click on the accept button left the chooser up";
  const std::vector<e2e::HeardTone> tones = e2e::WaitForTones(recorder, 1);
  ASSERT_FALSE(tones.empty()) << "the choice was not heard";
  EXPECT_TRUE(e2e::SamePitch(tones.front().frequency, 880));
}

INSTANTIATE_TEST_SUITE_P(
    AtScale2, LayerSurfaceChoosers,
    ::testing::Values(
        ChooserCase{"PlayFile", MenuItem::kPlayFile, "Open", false, false},
        ChooserCase{"MusicBox", MenuItem::kMusicBox, kFolderBrowserCaption, true, false},
        ChooserCase{"PlayFileOnASmallerOutput", MenuItem::kPlayFile, "Open", false, true}),
    [](const ::testing::TestParamInfo<ChooserCase>& info) { return info.param.name; });

// At scale 4 the output (256 x 192) is narrower than the box's text would make it: the text
// wraps within the output.  (The chooser that comes first cannot be whole there: its title bar
// alone is wider.  It is answered by the keyboard.)
class LayerSurfaceErrorBox : public LayerSurfaceDialogs,
                             public ::testing::WithParamInterface<int> {};

TEST_P(LayerSurfaceErrorBox, LiesWholeOnTheOutputFloatingAndAnswers) {
  e2e::WriteFile(music_->Path() / "noise.mp3", e2e::RandomBytes(200000));
  WaylandPinewink& program = Start(GetParam());
  // The chooser opens over the place where Choose watches the menu go.
  program.PickFromTheMenu(MenuItem::kPlayFile, Corner());
  ASSERT_TRUE(e2e::WaitUntil([&] { return sway_->IsFocused("Open"); })) << "no file chooser";
  sway_->Key("ctrl+l");
  sway_->Type((music_->Path() / "noise.mp3").string());
  sway_->Key("Return");
  ASSERT_TRUE(WholeAndFloating(kApplicationTitle));
  sway_->Key("Return");  // its OK
  EXPECT_TRUE(Gone(kApplicationTitle)) << "OK left the error box up";
  EXPECT_TRUE(program.ShowsTreeAt(Corner()));
}

INSTANTIATE_TEST_SUITE_P(OutputScale, LayerSurfaceErrorBox, ::testing::Values(2, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "x" + std::to_string(info.param);
                         });

TEST_F(LayerSurfaceDialogs, AboutLiesWholeOnTheOutputFloatingAndItsCloseButtonClosesIt) {
  WaylandPinewink& program = Start();
  // Centred on this small output, About opens over the place where Choose watches the menu go.
  program.PickFromTheMenu(MenuItem::kAbout, Corner());
  const std::optional<SwayWindow> about = WholeAndFloating("About");
  ASSERT_TRUE(about);
  const auto [x, y] = AboutCloseButton(about->rect);
  sway_->Click(x, y, "button1");
  sway_->PointerTo(2, 2);
  EXPECT_TRUE(Gone("About")) << "its close button left the About window up";
  EXPECT_TRUE(program.Process().Running());
}

}  // namespace
}  // namespace linux_e2e
