// The shell's libraries come with the first dialog, from the system folder, and not with the
// backend or its windows: a program that only shows its window must not wait for them.
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace forms::win32::test {
namespace {

constexpr const wchar_t* kShellLibraries[] = {L"comdlg32.dll", L"shell32.dll", L"ole32.dll"};

bool IsLoaded(const wchar_t* library) {
  return GetModuleHandleW(library) != nullptr;
}

std::wstring FolderOf(const wchar_t* library) {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(GetModuleHandleW(library), path, MAX_PATH);
  const std::wstring full(path, length);
  return full.substr(0, full.find_last_of(L'\\'));
}

TEST_F(RealWindowTest, ShellLibrariesComeWithTheFirstDialogFromTheSystemFolder) {
  // What the process holds is the question, so this must be the only test the process runs (as
  // under ctest): a dialog test before it would have loaded them.
  if (::testing::UnitTest::GetInstance()->test_to_run_count() > 1)
    GTEST_SKIP() << "this process runs other tests too: run this one alone";
  // Wine's own window code takes ole32 on when a window first shows, so only these two tell.
  RecordingListener listener;
  auto window = MakeWindow(WindowKind::Ornament, Rect::FromSize(10, 10, 50, 50), listener);
  window->Show(true);
  EXPECT_FALSE(IsLoaded(L"comdlg32.dll"));
  EXPECT_FALSE(IsLoaded(L"shell32.dll"));

  backend->StartTimer(30, [] {
    HWND dialog = FindThreadWindow(L"#32770");
    if (dialog && IsWindowVisible(dialog)) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(backend->RunOpenDialog(OpenDialogParams{}), std::nullopt);

  wchar_t system[MAX_PATH] = {};
  ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
  for (const wchar_t* library : kShellLibraries) {
    SCOPED_TRACE(ToUtf8(library));
    ASSERT_TRUE(IsLoaded(library));
    EXPECT_EQ(lstrcmpiW(FolderOf(library).c_str(), system), 0) << ToUtf8(FolderOf(library));
  }
}

}  // namespace
}  // namespace forms::win32::test
