#include <cerrno>
#include <cstdio>

#include "engine/engine_error.h"
#include "engine/input_source.h"
#include "engine/platform_file.h"

namespace elamp {
namespace {

class FileInput final : public InputSource {
 public:
  FileInput(std::FILE* file, int64_t size) : file_(file), size_(size) {
    // The decoder reads in small steps; a larger stdio buffer saves most of the system calls.
    std::setvbuf(file_, nullptr, _IOFBF, 64 * 1024);
  }
  ~FileInput() override { std::fclose(file_); }
  FileInput(const FileInput&) = delete;
  FileInput& operator=(const FileInput&) = delete;

  ptrdiff_t Read(void* buffer, size_t bytes) override {
    size_t got = std::fread(buffer, 1, bytes, file_);
    if (got == 0 && std::ferror(file_)) return -1;
    return static_cast<ptrdiff_t>(got);
  }

  int64_t Seek(int64_t offset, int whence) override {
    if (SeekFile(file_, offset, whence) != 0) return -1;
    return TellFile(file_);
  }

  int64_t Size() const override { return size_; }

 private:
  std::FILE* file_;
  int64_t size_;
};

}  // namespace

std::unique_ptr<InputSource> OpenFileInput(const std::string& utf8Name) {
  errno = 0;
  std::FILE* file = OpenFileUtf8(utf8Name, "rb");
  if (!file) throw EngineError(ES_ERR_INPUT, ErrnoReason("opening the file", errno));
  // A folder opens for reading on some systems; only a regular file with content is an input.
  const bool regular = IsRegularFile(file);
  int64_t size = -1;
  if (regular && SeekFile(file, 0, SEEK_END) == 0) {
    size = TellFile(file);
    SeekFile(file, 0, SEEK_SET);
  }
  if (size <= 0) {
    std::fclose(file);
    throw EngineError(ES_ERR_INPUT, !regular    ? "not a regular file"
                                    : size == 0 ? "the file is empty"
                                                : "the file's size cannot be read");
  }
  return std::make_unique<FileInput>(file, size);
}

}  // namespace elamp
