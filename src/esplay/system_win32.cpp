#include <io.h>
#include <windows.h>

#include <cstdio>

#include "base/long_path.h"
#include "base/utf8.h"
#include "esplay/system.h"

namespace esplay {
namespace {

// The system's own text for an error code, as a sentence without its full stop and line end.
std::string SystemMessage(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = length ? std::wstring(text, length) : L"";
  LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L' ' || message.back() == L'.'))
    message.pop_back();
  if (message.empty()) return "Windows error " + std::to_string(code);
  return base::ToUtf8(message);
}

}  // namespace

const char* const kNullDevice = "NUL";

bool StdoutIsTerminal() {
  return _isatty(_fileno(stdout));
}

std::optional<std::string> WhyUnreadable(const std::string& file) {
  // Named and shared as the engine's own open names and shares it, so that what the engine could
  // read passes here.
  const std::wstring name = base::ForLongPaths(base::FromUtf8Exactly(file).value_or(L""));
  HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return SystemMessage(GetLastError());
  CloseHandle(handle);
  return std::nullopt;
}

}  // namespace esplay
