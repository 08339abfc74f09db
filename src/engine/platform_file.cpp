/*
 * Wraps the stdio calls that differ between Windows and other systems, so that callers keep one
 * plain FILE pointer throughout. The preprocessor picks one of two sets of the same four
 * functions. Closing the stream is left to the caller.
 */
#include "engine/platform_file.h"

#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <windows.h>

#include "base/long_path.h"
#include "engine/wide_text.h"
#endif

namespace elamp {

#ifdef _WIN32

std::FILE* OpenFileUtf8(const std::string& name, const char* mode) {
  // A name longer than MAX_PATH opens only in its extended-length form ("\\?\C:\...").
  std::wstring wideName = base::ForLongPaths(Widen(name));
  std::wstring wideMode = Widen(mode);
  // An empty result from either conversion counts as a failed open.
  if (wideName.empty() || wideMode.empty()) return nullptr;
  return _wfopen(wideName.c_str(), wideMode.c_str());
}

int SeekFile(std::FILE* file, int64_t offset, int whence) {
  // long has 32 bits on Windows, so plain fseek could not reach past 2 GB.
  return _fseeki64(file, offset, whence);
}

int64_t TellFile(std::FILE* file) {
  return _ftelli64(file);
}

bool IsRegularFile(std::FILE* file) {
  struct _stat64 info;
  return _fstat64(_fileno(file), &info) == 0 && (info.st_mode & _S_IFREG) != 0;
}

#else

std::FILE* OpenFileUtf8(const std::string& name, const char* mode) {
  if (name.empty()) return nullptr;
  return std::fopen(name.c_str(), mode);
}

int SeekFile(std::FILE* file, int64_t offset, int whence) {
  return fseeko(file, static_cast<off_t>(offset), whence);
}

int64_t TellFile(std::FILE* file) {
  return ftello(file);
}

bool IsRegularFile(std::FILE* file) {
  struct stat info;
  // A failed fstat also answers false.
  return fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
}

#endif

}  // namespace elamp
