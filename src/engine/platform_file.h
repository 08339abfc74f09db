// Opening files by UTF-8 name: on Windows the name is converted and opened as Unicode, so a name
// in any script works; elsewhere UTF-8 is the file system's own encoding.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace elamp {

// Returns nullptr when the file cannot be opened.
std::FILE* OpenFileUtf8(const std::string& name, const char* mode);

// Large-file-safe positioning on a stdio stream.
int SeekFile(std::FILE* file, int64_t offset, int whence);
int64_t TellFile(std::FILE* file);

// True when the open stream is a regular file (not a folder, pipe or device).
bool IsRegularFile(std::FILE* file);

}  // namespace elamp
