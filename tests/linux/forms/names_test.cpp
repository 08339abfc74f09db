// How the GTK backend turns Windows' ways of naming files into Linux's: masks and filter patterns
// that match without regard to case, and the folder the folder chooser starts in.
#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "forms/gtk/Dialogs.h"
#include "forms/gtk/DirectoryListing.h"
#include "harness/desktop.h"

namespace gtk_tests {
namespace {

struct MaskCase {
  const wchar_t* name;
  const wchar_t* mask;
  bool matches;
};

const MaskCase kMasks[] = {
    {L"song.mp3", L"*.mp3", true},
    {L"SONG.MP3", L"*.mp3", true},
    {L"song.mp3.txt", L"*.mp3", false},
    {L"mp3", L"*.mp3", false},
    {L".mp3", L"*.mp3", true},
    {L"noext", L"*.*", true},
    {L"a.b", L"?.b", true},
    {L"ab.b", L"?.b", false},
    {L"Ёлочка.MP3", L"*.mp3", true},
    {L"x", L"*", true},
    {L"ЁЛКА.mp3", L"ёлка*", true},
    {L"ЁЛКА.mp3", L"ель*", false},
};

TEST(DirectoryMasks, MatchAsWindowsMatchesNames) {
  for (const MaskCase& c : kMasks)
    EXPECT_EQ(forms::gtk::MatchesMask(c.name, c.mask), c.matches)
        << testing::PrintToString(std::wstring(c.name)) << " "
        << testing::PrintToString(std::wstring(c.mask));
}

TEST(FilterPatterns, MatchWithoutRegardToCase) {
  EXPECT_EQ(forms::gtk::CaseBlindPattern(L"*.mp3"), "*.[mM][pP]3");
  EXPECT_EQ(forms::gtk::CaseBlindPattern(L"*.*"), "*.*");
  EXPECT_EQ(forms::gtk::CaseBlindPattern(L"*.ё"), "*.[ёЁ]");
}

TEST(FolderChooser, StartsAtTheFolderChosenLastElseTheMusicFolderElseHome) {
  const std::filesystem::path last = linux_e2e::ArtifactDir();
  EXPECT_EQ(forms::gtk::FolderChooserStart(last.wstring()), last.string());
  const char* music = g_get_user_special_dir(G_USER_DIRECTORY_MUSIC);
  const bool musicExists = music && std::filesystem::is_directory(music);
  const std::string fallback = musicExists ? music : g_get_home_dir();
  EXPECT_EQ(forms::gtk::FolderChooserStart(L"C:\\deskjet"), fallback);
  EXPECT_EQ(forms::gtk::FolderChooserStart(L""), fallback);
}

}  // namespace
}  // namespace gtk_tests
