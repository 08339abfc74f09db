// The file system and the program's resources as the backend reads them.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestSupport.h"

namespace forms::win32::test {
namespace {

// The backend itself needs the window system (its timer window), so these skip without it too.
class SystemTest : public RealWindowTest {};

// Sorted because the file system decides the order of a listing. The order is by bytes, with
// capitals before small letters: "A.MP3" and "Schöne Bescherung.mp3" come before "b.mp3".
std::vector<std::string> Describe(const std::vector<DirectoryEntry>& entries) {
  std::vector<std::string> lines;
  for (const DirectoryEntry& e : entries)
    lines.push_back(ToUtf8(e.name) + (e.directory ? " dir" : "") + (e.hidden ? " hidden" : "") +
                    (e.system ? " system" : ""));
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST_F(SystemTest, ListingFindsMatchesOfAnyCaseWithTheirAttributes) {
  TempFolder folder;
  folder.File(L"b.mp3");
  folder.File(L"A.MP3");
  folder.File(L"hidden.mp3", FILE_ATTRIBUTE_HIDDEN);
  folder.File(L"system.mp3", FILE_ATTRIBUTE_SYSTEM);
  folder.File(L"notes.txt");
  folder.File(L"Schöne Bescherung.mp3");
  folder.Folder(L"more.mp3");

  // Six of the seven entries match; the folder more.mp3 counts as well, since the pattern looks at
  // names and not at kinds.
  const auto entries = backend->ListDirectory(folder.Path(), L"*.mp3");
  ASSERT_TRUE(entries.has_value());
  EXPECT_EQ(Describe(*entries),
            (std::vector<std::string>{"A.MP3", "Schöne Bescherung.mp3", "b.mp3",
                                      "hidden.mp3 hidden", "more.mp3 dir", "system.mp3 system"}));

  const auto all = backend->ListDirectory(folder.Path() + L"\\", L"*");
  ASSERT_TRUE(all.has_value());
  EXPECT_EQ(all->size(), 7u) << "a trailing backslash is fine; '.' and '..' are not entries";
}

TEST_F(SystemTest, NoMatchIsAnEmptyListAndAnUnreadableFolderIsNothing) {
  TempFolder folder;
  folder.File(L"a.txt");
  const auto none = backend->ListDirectory(folder.Path(), L"*.mp3");
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->empty());
  // A missing folder and a path that names a file both give nullopt, so a caller can tell "cannot
  // be read" from "nothing matches".
  EXPECT_EQ(backend->ListDirectory(folder.Path() + L"\\missing", L"*.mp3"), std::nullopt);
  EXPECT_EQ(backend->ListDirectory(folder.Path() + L"\\a.txt", L"*.mp3"), std::nullopt);
}

TEST_F(SystemTest, CurrentDirectoryFollowsSetAndRefusesAMissingFolder) {
  TempFolder folder;
  // The current directory belongs to the whole process, and Windows does not remove a folder that
  // is some process's current one. It is therefore remembered here and set back before
  // TempFolder's destructor runs.
  const std::wstring before = backend->CurrentDir();
  ASSERT_TRUE(backend->SetCurrentDir(folder.Path()));
  EXPECT_EQ(lstrcmpiW(backend->CurrentDir().c_str(), folder.Path().c_str()), 0);
  // A refused change must leave the earlier directory in force, which the next comparison checks.
  EXPECT_FALSE(backend->SetCurrentDir(folder.Path() + L"\\missing"));
  EXPECT_EQ(lstrcmpiW(backend->CurrentDir().c_str(), folder.Path().c_str()), 0);
  backend->SetCurrentDir(before);  // the folder is removed next
}

TEST_F(SystemTest, BitmapResourcesAreFoundRegardlessOfCaseAsPackedDibs) {
  for (const wchar_t* name : {L"TESTPICTURE", L"testpicture", L"TestPicture"}) {
    const auto dib = backend->LoadBitmapResource(name);
    ASSERT_TRUE(dib.has_value()) << ToUtf8(name);
    // A packed DIB begins directly with its info header, without a file header. The size is
    // checked first so that the copy below stays inside the data.
    ASSERT_GE(dib->size(), sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER header;
    memcpy(&header, dib->data(), sizeof header);
    EXPECT_EQ(header.biSize, sizeof(BITMAPINFOHEADER));
    EXPECT_EQ(header.biWidth, 4);
    EXPECT_EQ(header.biHeight, 3);
  }
  // A name the resources lack gives nullopt instead of an empty picture.
  EXPECT_EQ(backend->LoadBitmapResource(L"BITMAP_9"), std::nullopt);
}

}  // namespace
}  // namespace forms::win32::test
