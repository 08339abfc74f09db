// Everything the driver prints is plain UTF-8 text, one "key=value" per line, so that the test
// side can parse it without knowing Windows types.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace wdriver {

std::string Utf8(const std::wstring& text);
// A value on one line: control characters (a title with a line break) become spaces.
std::string OneLine(const std::wstring& text);
std::string Hex(uint64_t value);
std::string HandleText(HWND window);
// "left top right bottom"
std::string RectText(const RECT& rect);

void PrintLine(const std::string& key, const std::string& value);
void PrintLine(const std::string& key, long long value);
// Errors go to stdout as well ("error=..."), so that a caller reading one stream sees them.
int Fail(const std::string& message);

// Binary stdout: no CR before LF, whatever the C runtime would do to text.
void UseBinaryStdout();

}  // namespace wdriver
