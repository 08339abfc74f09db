// The manifest each executable carries (RT_MANIFEST, id 1): found in its resources as the loader
// finds it, and read by the system as an activation context, whose settings are what Windows
// acts on: the DPI awareness, the long-path awareness, the Common Controls 6 dependency and the
// Windows versions the program knows.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

// The text of the executable's manifest resource, or "" when it has none.
std::string ManifestOf(const std::wstring& exe) {
  HMODULE image = LoadLibraryExW(exe.c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!image) return "";
  std::string text;
  if (HRSRC found = FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
    if (HGLOBAL loaded = LoadResource(image, found)) {
      text.assign(static_cast<const char*>(LockResource(loaded)), SizeofResource(image, found));
    }
  }
  FreeLibrary(image);
  return text;
}

// A value of the manifest's windowsSettings as the system reads it ("" when it has none).
std::wstring Setting(HANDLE context, const wchar_t* schema, const wchar_t* name) {
  using QueryFn = BOOL(WINAPI*)(DWORD, HANDLE, const wchar_t*, const wchar_t*, wchar_t*, SIZE_T,
                                SIZE_T*);
  auto query = reinterpret_cast<QueryFn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "QueryActCtxSettingsW")));
  if (!query) return L"(no QueryActCtxSettingsW)";
  wchar_t value[128] = L"";
  SIZE_T written = 0;
  if (!query(0, context, schema, name, value, 128, &written)) return L"";
  return value;
}

constexpr wchar_t kSettings2005[] = L"http://schemas.microsoft.com/SMI/2005/WindowsSettings";
constexpr wchar_t kSettings2016[] = L"http://schemas.microsoft.com/SMI/2016/WindowsSettings";

class ManifestOfEach : public ::testing::TestWithParam<const wchar_t*> {
 protected:
  std::wstring Exe() const { return ProgramFolder() + GetParam(); }
};

TEST_P(ManifestOfEach, IsTheManifestResourceAndNamesWhatTheProgramIsBuiltFor) {
  const std::string manifest = ManifestOf(Exe());
  ASSERT_FALSE(manifest.empty()) << "no RT_MANIFEST resource with id 1";
  EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
            std::string::npos);
  EXPECT_NE(manifest.find("publicKeyToken=\"6595b64144ccf1df\""), std::string::npos);
  // Windows 7, 8, 8.1, and 10 with 11.
  for (const char* id : {"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
                         "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
                         "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
                         "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}) {
    EXPECT_NE(manifest.find(std::string("<supportedOS Id=\"") + id + "\"/>"), std::string::npos)
        << id;
  }
}

TEST_P(ManifestOfEach, ReadByTheSystemAsPerMonitorV2WithTheSystemFallbackAndLongPaths) {
  ACTCTXW request{};
  request.cbSize = sizeof request;
  request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  const std::wstring exe = Exe();
  request.lpSource = exe.c_str();
  request.lpResourceName = MAKEINTRESOURCEW(1);
  HANDLE context = CreateActCtxW(&request);
  ASSERT_NE(context, INVALID_HANDLE_VALUE) << "the system rejects the manifest: " << GetLastError();
  EXPECT_EQ(Setting(context, kSettings2016, L"dpiAwareness"), L"PerMonitorV2, System");
  EXPECT_EQ(Setting(context, kSettings2005, L"dpiAware"), L"true");
  EXPECT_EQ(Setting(context, kSettings2016, L"longPathAware"), L"true");

  // The dependency resolves to the Common Controls 6 of the side-by-side store.
  ULONG_PTR cookie = 0;
  ASSERT_TRUE(ActivateActCtx(context, &cookie));
  HMODULE comctl = LoadLibraryW(L"comctl32.dll");
  wchar_t path[MAX_PATH] = L"";
  if (comctl) GetModuleFileNameW(comctl, path, MAX_PATH);
  DeactivateActCtx(0, cookie);
  if (comctl) FreeLibrary(comctl);
  ReleaseActCtx(context);
  CharLowerW(path);
  EXPECT_NE(std::wstring(path).find(L"\\winsxs\\x86_microsoft.windows.common-controls_6595b64144ccf1df_6.0."),
            std::wstring::npos)
      << "comctl32 came from " << std::string(path, path + wcslen(path));
}

INSTANTIATE_TEST_SUITE_P(Executables, ManifestOfEach,
                         ::testing::Values(L"pinewink.exe", L"esplay.exe"),
                         [](const auto& info) {
                           return std::wstring(info.param) == L"pinewink.exe" ? "Pinewink"
                                                                               : "Esplay";
                         });

}  // namespace
