/*
 * Opens an existing file with share mode 0 and sleeps with the handle open, so that other opens
 * meet a sharing violation.
 */
#include "file_lock.h"

#include <cstdio>

#include "dialog_controls.h"
#include "output.h"

namespace wdriver {

int HoldFile(const std::wstring& utf8HexName, DWORD durationMs) {
  auto name = WideFromUtf8Hex(utf8HexName);
  if (!name) return Fail("hold-file wants the file name as hex digits of its UTF-8 bytes");
  HANDLE file = CreateFileW(name->c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return Fail("cannot open the file (error " + std::to_string(GetLastError()) + ")");
  }
  PrintLine("held", 1);
  // Piped output is buffered, so without this flush the caller would see held=1 only after the
  // sleep.
  std::fflush(stdout);
  Sleep(durationMs);
  CloseHandle(file);
  return 0;
}

}  // namespace wdriver
