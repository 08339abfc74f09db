// The system's file and folder choosers, answered from a timer tick the way a user would answer.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "forms/win32/Dialogs.h"

namespace forms::win32::test {
namespace {

constexpr unsigned kTickMs = 30;
constexpr int kWatchdogTicks = kDeadlineMs / kTickMs;

TEST(DialogFilterTest, PipesBecomeNulsAndTheListEndsInTwo) {
  using namespace std::string_literals;
  EXPECT_EQ(DialogFilterFrom(L"MP3 files (*.mp3)|*.mp3|All files|*.*"),
            L"MP3 files (*.mp3)\0*.mp3\0All files\0*.*\0\0"s);
  EXPECT_EQ(DialogFilterFrom(L"Sound|*.mp3;*.mp2|"), L"Sound\0*.mp3;*.mp2\0\0"s);
  EXPECT_EQ(DialogFilterFrom(L""), L""s);
}

// Offers the chooser to onDialog on every tick while it is up, until onDialog answers it (returns
// true); the watchdog cancels a chooser that is still up long after.
class ChooserTest : public RealWindowTest {
 protected:
  void AnswerWhenUp(std::function<bool(HWND)> onDialog) {
    backend->StartTimer(kTickMs, [this, onDialog] {
      ++ticks;
      HWND dialog = FindThreadWindow(L"#32770");
      if (dialog && IsWindowVisible(dialog) && !answered) answered = onDialog(dialog);
      if (ticks > kWatchdogTicks && dialog) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
  }
  int ticks = 0;
  bool answered = false;
};

constexpr int kFileNameCombo = 0x47c;  // cmb13: the file name box of the explorer-style chooser
constexpr int kFileTypeCombo = 0x470;  // cmb1: the list of filters

std::wstring ComboItem(HWND dialog, int control, int index) {
  wchar_t text[256] = {};
  SendDlgItemMessageW(dialog, control, CB_GETLBTEXT, static_cast<WPARAM>(index),
                      reinterpret_cast<LPARAM>(text));
  return text;
}

TEST_F(ChooserTest, OpenDialogStartsInTheCurrentFolderAndReturnsTheFullPath) {
  TempFolder folder;
  const std::wstring file = folder.File(L"Jingle Bells.mp3");
  ASSERT_TRUE(backend->SetCurrentDir(folder.Path()));
  std::wstring firstFilter;
  AnswerWhenUp([&](HWND dialog) {
    firstFilter = ComboItem(dialog, kFileTypeCombo, 0);
    SetDlgItemTextW(dialog, kFileNameCombo, L"Jingle Bells.mp3");
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    return true;
  });
  OpenDialogParams params;
  params.filter = L"MPEG audio (*.mp3)|*.mp3|All files (*.*)|*.*";
  params.initialDir = L".";  // a bare name typed by the user then resolves against it

  const std::optional<std::wstring> chosen = backend->RunOpenDialog(params);

  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(lstrcmpiW(chosen->c_str(), file.c_str()), 0) << "got " << ToUtf8(*chosen);
  EXPECT_EQ(firstFilter, L"MPEG audio (*.mp3)");
}

TEST_F(ChooserTest, CancelledOpenDialogReturnsNothing) {
  AnswerWhenUp([](HWND dialog) { return PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0) != 0; });
  EXPECT_EQ(backend->RunOpenDialog(OpenDialogParams{}), std::nullopt);
  EXPECT_TRUE(answered);
}

std::wstring SelectedTreeItem(HWND dialog) {
  const std::vector<HWND> trees = ChildrenOfClass(dialog, WC_TREEVIEWW);
  if (trees.empty()) return {};
  const auto item =
      reinterpret_cast<HTREEITEM>(SendMessageW(trees.front(), TVM_GETNEXTITEM, TVGN_CARET, 0));
  wchar_t text[MAX_PATH] = {};
  TVITEMW query{};
  query.mask = TVIF_TEXT;
  query.hItem = item;
  query.pszText = text;
  query.cchTextMax = MAX_PATH;
  if (!item || !SendMessageW(trees.front(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query)))
    return {};
  return text;
}

TEST_F(ChooserTest, FolderDialogIsCentredSelectsTheGivenFolderAndReturnsIt) {
  // A folder that has long existed: one made just now can be refreshed away in the shell's tree
  // by its change notification while the dialog opens, taking the selection with it.
  wchar_t system[MAX_PATH] = {};
  ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
  const std::wstring wanted = system;
  const std::wstring leaf = wanted.substr(wanted.find_last_of(L'\\') + 1);
  RECT where{};
  AnswerWhenUp([&](HWND dialog) {
    // The shell fills its tree and applies the selection in steps: answer once it shows.
    if (lstrcmpiW(SelectedTreeItem(dialog).c_str(), leaf.c_str()) != 0) return false;
    GetWindowRect(dialog, &where);
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    return true;
  });
  FolderDialogParams params;
  params.owner = app.get();
  params.title = L"Select a folder with music";
  params.initialSelection = wanted;

  const std::optional<std::wstring> chosen = backend->RunFolderDialog(params);

  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(lstrcmpiW(chosen->c_str(), wanted.c_str()), 0) << "got " << ToUtf8(*chosen);
  const int centreX = (where.left + where.right) / 2, centreY = (where.top + where.bottom) / 2;
  EXPECT_NEAR(centreX, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
  EXPECT_NEAR(centreY, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
}

TEST_F(ChooserTest, CancelledFolderDialogReturnsNothing) {
  AnswerWhenUp([](HWND dialog) { return PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0) != 0; });
  FolderDialogParams params;
  params.title = L"Select a folder";
  params.initialSelection = L"C:\\no such folder here";
  EXPECT_EQ(backend->RunFolderDialog(params), std::nullopt);
  EXPECT_TRUE(answered);
}

}  // namespace
}  // namespace forms::win32::test
