// A file that another program holds open without sharing it: what a user meets when a file is
// in use (Wine keeps Windows share modes between its processes, though not Unix permissions for
// root).
#pragma once

#include <windows.h>

#include <string>

namespace wdriver {

// Opens the file (its name as hex digits of UTF-8, like set-text) with no sharing, prints
// "held=1" and keeps it open for `durationMs` or until the driver is ended.
int HoldFile(const std::wstring& utf8HexName, DWORD durationMs);

}  // namespace wdriver
