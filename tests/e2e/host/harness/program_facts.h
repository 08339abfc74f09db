// What the program shows a user, as both end-to-end trees look for it: the Windows build under
// Wine (tests/e2e) and the native build on its desktops (tests/linux) have the same layout, so
// the same titles, size and menu. One place, so that a change of the layout is one change here.
#pragma once

namespace e2e {

// The tree window's title, and its client size in the art's pixels.
inline constexpr char kTreeTitle[] = "Pinewink Player 1.0";
inline constexpr int kTreeWidth = 77, kTreeHeight = 150;
// The caption of the program's error boxes: the application's title.
inline constexpr char kApplicationTitle[] = "pinewink";
inline constexpr char kAboutTitle[] = "About";
// The folder browser's caption: the title of the desktop's folder chooser on Linux; the Windows
// browser, titled "Browse for Folder" by the system, shows it above its tree.
inline constexpr char kFolderBrowserCaption[] = "Select Music Directory";
// The address the About window's link opens in a default build (SUPPORT_SITE_ADDRESS in the
// top CMakeLists.txt).
inline constexpr char kSupportSite[] = "https://pinewink.example/";

// The popup menu's items, top to bottom, without the separators.
enum class MenuItem { kAbout, kPlayFile, kMusicBox, kStopMusic, kAnimation, kTopMost, kExit };

// Down presses from a freshly opened menu (nothing highlighted) to the item; the menu itself
// skips the separators.
constexpr int DownPressesTo(MenuItem item) {
  return static_cast<int>(item) + 1;
}

}  // namespace e2e
