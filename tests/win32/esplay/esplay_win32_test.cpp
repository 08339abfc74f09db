// esplay.exe as a Windows program: a file that does not open is named, in UTF-8 whatever its
// script, with the reason the system gives for it, and the files after it are still tried.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ToUtf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                  0, nullptr, nullptr);
  std::string utf8(bytes, '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), bytes,
                      nullptr, nullptr);
  return utf8;
}

// The system's text for an error code, as esplay quotes it: without the full stop and line end.
std::string SystemMessage(DWORD code) {
  wchar_t text[512] = {};
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                code, 0, text, 512, nullptr);
  std::wstring message(text, length);
  while (!message.empty() && wcschr(L"\r\n .", message.back())) message.pop_back();
  return ToUtf8(message);
}

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

// Read as text: esplay writes Windows' line ends, as any console program there does.
std::string ReadAll(const std::wstring& file) {
  std::ifstream in{std::filesystem::path(file)};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A folder of its own under the temporary folder, with a name outside any ANSI code page.
class ScratchFolder {
 public:
  ScratchFolder() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    path_ = std::wstring(temp) + L"esplay ёлка 松 " + std::to_wstring(GetCurrentProcessId()) +
            L"-" + std::to_wstring(GetTickCount());
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  ~ScratchFolder() {
    for (const wchar_t* name : {L"out.txt", L"err.txt", L"empty.mp3"})
      DeleteFileW(File(name).c_str());
    RemoveDirectoryW(File(L"album.mp3").c_str());
    RemoveDirectoryW(path_.c_str());
  }
  std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }

 private:
  std::wstring path_;
};

struct Result {
  DWORD status = 0xffffffff;
  std::string out, err;
};

// Starts esplay.exe beside this program with the given arguments and waits for its end.
Result RunEsplay(const ScratchFolder& scratch, const std::wstring& args) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  auto create = [&](const std::wstring& file) {
    return CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  HANDLE out = create(scratch.File(L"out.txt"));
  HANDLE err = create(scratch.File(L"err.txt"));
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out;
  startup.hStdError = err;
  const std::wstring exe = ProgramFolder() + L"esplay.exe";
  std::wstring commandLine = L"\"" + exe + L"\" " + args;
  PROCESS_INFORMATION process = {};
  Result result;
  if (CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                     &startup, &process)) {
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0)
      GetExitCodeProcess(process.hProcess, &result.status);
    else
      TerminateProcess(process.hProcess, 99);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(out);
  CloseHandle(err);
  result.out = ReadAll(scratch.File(L"out.txt"));
  result.err = ReadAll(scratch.File(L"err.txt"));
  return result;
}

TEST(EsplayExe, NamesAFileThatDoesNotOpenWithTheSystemsReasonAndGoesOn) {
  ScratchFolder scratch;
  const std::wstring missing = scratch.File(L"Песня 歌.mp3");
  const std::wstring folder = scratch.File(L"album.mp3");
  const std::wstring empty = scratch.File(L"empty.mp3");
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  HANDLE made = CreateFileW(empty.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(made, INVALID_HANDLE_VALUE);
  CloseHandle(made);

  Result r =
      RunEsplay(scratch, L"--out null \"" + missing + L"\" \"" + folder + L"\" \"" + empty + L"\"");
  EXPECT_EQ(r.status, 1u) << r.out << r.err;
  // The empty file reaches the engine, whose message shows that the files after a failure are
  // still tried.
  EXPECT_EQ(r.err, "esplay: " + ToUtf8(missing) + ": " + SystemMessage(ERROR_FILE_NOT_FOUND) +
                       ".\n" + "esplay: " + ToUtf8(folder) + ": " +
                       SystemMessage(ERROR_ACCESS_DENIED) + ".\n" + "esplay: " + ToUtf8(empty) +
                       ": Input stream failure (the file is empty).\n");
}

}  // namespace
