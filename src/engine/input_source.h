// Where the decoder's bytes come from: a file, the input callbacks, or memory (fuzzing). The
// decoder reads through this interface only, so every input is parsed the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "elamp.h"

namespace elamp {

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Reads up to `bytes`; returns the count read (0 at the end) or -1 on a read failure.
  virtual ptrdiff_t Read(void* buffer, size_t bytes) = 0;
  // Moves like lseek; returns the new position or -1 when the input cannot seek there.
  virtual int64_t Seek(int64_t offset, int whence) = 0;
  // Total size in bytes, or -1 when unknown.
  virtual int64_t Size() const = 0;
};

struct InputCallbacks {
  ESInputOpenProc open = nullptr;
  ESInputCloseProc close = nullptr;
  ESInputGetSizeProc getSize = nullptr;
  ESInputSeekProc seek = nullptr;
  ESInputReadProc read = nullptr;
  void* user = nullptr;
};

// Each raises EngineError: ES_ERR_INPUT when the input cannot be opened, is not a regular file
// or is empty; ES_ERR_CALLBACK when a needed callback is missing.
std::unique_ptr<InputSource> OpenFileInput(const std::string& utf8Name);
std::unique_ptr<InputSource> OpenCallbackInput(const InputCallbacks& callbacks);
// Reads a caller-owned buffer that must outlive the source.
std::unique_ptr<InputSource> OpenMemoryInput(const uint8_t* data, size_t size);
// The input as it is, or, when it starts with an ID3v2 tag that claims more bytes than the
// input has, the input from just after the tag's header, so that its audio is still found.
std::unique_ptr<InputSource> SkipLyingId3v2(std::unique_ptr<InputSource> input);

}  // namespace elamp
