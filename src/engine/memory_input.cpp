/*
 * Serves a block of memory as an input, with a position that Read advances and Seek moves.
 */
#include <cstdio>
#include <cstring>

#include "engine/engine_error.h"
#include "engine/input_source.h"

namespace elamp {
namespace {

class MemoryInput final : public InputSource {
 public:
  MemoryInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  ptrdiff_t Read(void* buffer, size_t bytes) override {
    // The position never passes the size, so this cannot wrap; at the end it is 0 and Read returns
    // 0.
    size_t left = size_ - position_;
    size_t n = bytes < left ? bytes : left;
    if (n) std::memcpy(buffer, data_ + position_, n);
    position_ += n;
    return static_cast<ptrdiff_t>(n);
  }

  int64_t Seek(int64_t offset, int whence) override {
    int64_t base = whence == SEEK_CUR   ? static_cast<int64_t>(position_)
                   : whence == SEEK_END ? static_cast<int64_t>(size_)
                                        : 0;
    int64_t target = base + offset;
    // The end itself is a valid target, but nothing beyond it. A refused seek leaves the position
    // unchanged.
    if (target < 0 || target > static_cast<int64_t>(size_)) return -1;
    position_ = static_cast<size_t>(target);
    return target;
  }

  int64_t Size() const override { return static_cast<int64_t>(size_); }

 private:
  // Borrowed: the destructor does not free it.
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

}  // namespace

std::unique_ptr<InputSource> OpenMemoryInput(const uint8_t* data, size_t size) {
  if (size == 0) throw EngineError(ES_ERR_INPUT, "the input is empty");
  return std::make_unique<MemoryInput>(data, size);
}

}  // namespace elamp
