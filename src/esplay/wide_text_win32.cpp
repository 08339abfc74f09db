/*
 * Converts text between UTF-16 and UTF-8 with the Windows calls, each made twice: once to measure,
 * once to fill.
 */
#include <windows.h>

#include "wide_text.h"

namespace esplay {

std::string ToUtf8(const std::wstring& wide) {
  // The calls fail on a length of 0, so empty text returns early.
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(bytes, '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

std::wstring ToWide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  // With an explicit length, no terminating zero is counted.
  const int chars = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(chars, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), chars);
  return wide;
}

}  // namespace esplay
