/*
 * Turns Windows values into UTF-8 text and writes them to stdout as whole lines. The numeric
 * PrintLine and the error path both end in the string version, so the line format is set in one
 * place.
 */
#include "output.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace wdriver {

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  // The first call only measures; the second fills a buffer of exactly that size, without a
  // terminator.
  int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                 nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

std::string OneLine(const std::wstring& text) {
  std::wstring flat = text;
  for (wchar_t& c : flat) {
    // Each control character becomes its own space, so a CR LF pair leaves two.
    if (c < 0x20) c = L' ';
  }
  return Utf8(flat);
}

std::string Hex(uint64_t value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "0x%llx", static_cast<unsigned long long>(value));
  return buffer;
}

std::string HandleText(HWND window) {
  return Hex(reinterpret_cast<uintptr_t>(window));
}

std::string RectText(const RECT& rect) {
  return std::to_string(rect.left) + " " + std::to_string(rect.top) + " " +
         std::to_string(rect.right) + " " + std::to_string(rect.bottom);
}

void PrintLine(const std::string& key, const std::string& value) {
  std::string line = key + "=" + value + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
}

void PrintLine(const std::string& key, long long value) {
  PrintLine(key, std::to_string(value));
}

// Returns 1 so that a command can print its error and end in one return statement.
int Fail(const std::string& message) {
  PrintLine("error", message);
  std::fflush(stdout);
  return 1;
}

void UseBinaryStdout() {
  _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace wdriver
