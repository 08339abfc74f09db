// How the GTK backend turns Windows' ways of naming files into Linux's: letter case folded as
// GLib folds it, filter patterns that match without regard to case, and the folder the folder
// chooser starts in.
#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "forms/CaseFolding.h"
#include "forms/gtk/Dialogs.h"
#include "harness/desktop.h"

namespace gtk_tests {
namespace {

// The form layer folds case by its own table, and the backend asks GLib where GTK needs a
// pattern (CaseBlindPattern): both must take the same letters for one. Every character folds
// as its GLib lower and upper cases fold, but for the Turkish dotted capital and dotless small
// i, which Unicode's folding leaves apart from "i" and "I" on purpose.
TEST(CaseFolding, AgreesWithGLibsCaseTables) {
  for (gunichar c = 0; c <= 0x10FFFF; ++c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c == 0x0130 || c == 0x0131) continue;
    const wchar_t folded = forms::FoldCase(static_cast<wchar_t>(c));
    ASSERT_EQ(forms::FoldCase(static_cast<wchar_t>(g_unichar_tolower(c))), folded) << std::hex << c;
    ASSERT_EQ(forms::FoldCase(static_cast<wchar_t>(g_unichar_toupper(c))), folded) << std::hex << c;
  }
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
