#include <cstdio>
#include <limits>

#include "engine/engine_error.h"
#include "engine/input_source.h"

namespace elamp {
namespace {

// The callbacks see absolute offsets only, so this source keeps the position itself and turns
// relative and end-based seeks into absolute ones.
class CallbackInput final : public InputSource {
 public:
  explicit CallbackInput(const InputCallbacks& callbacks) : cb_(callbacks) {
    int32_t bytes = -1;
    if (cb_.getSize && cb_.getSize(cb_.user, &bytes) && bytes >= 0) size_ = bytes;
  }
  ~CallbackInput() override { cb_.close(cb_.user); }
  CallbackInput(const CallbackInput&) = delete;
  CallbackInput& operator=(const CallbackInput&) = delete;

  ptrdiff_t Read(void* buffer, size_t bytes) override {
    constexpr size_t maxChunk = std::numeric_limits<int32_t>::max();
    int32_t asked = static_cast<int32_t>(bytes < maxChunk ? bytes : maxChunk);
    int32_t got = 0;
    if (!cb_.read(cb_.user, buffer, asked, &got)) return -1;
    if (got < 0 || got > asked) return -1;  // a callback that claims more than it was given
    position_ += got;
    return got;
  }

  int64_t Seek(int64_t offset, int whence) override {
    if (!cb_.seek) return -1;
    int64_t target = offset;
    if (whence == SEEK_CUR) target = position_ + offset;
    if (whence == SEEK_END) {
      if (size_ < 0) return -1;
      target = size_ + offset;
    }
    if (target < 0 || target > std::numeric_limits<int32_t>::max()) return -1;
    if (!cb_.seek(cb_.user, static_cast<int32_t>(target))) return -1;
    position_ = target;
    return position_;
  }

  int64_t Size() const override { return size_; }

 private:
  InputCallbacks cb_;
  int64_t position_ = 0;
  int64_t size_ = -1;
};

}  // namespace

std::unique_ptr<InputSource> OpenCallbackInput(const InputCallbacks& callbacks) {
  // Size and seek are optional: without them the stream plays but cannot be positioned.
  if (!callbacks.open || !callbacks.close || !callbacks.read)
    throw EngineError(ES_ERR_CALLBACK, "the input needs its open, close and read callbacks");
  if (!callbacks.open(callbacks.user))
    throw EngineError(ES_ERR_INPUT, "the input's open callback refused");
  return std::make_unique<CallbackInput>(callbacks);
}

}  // namespace elamp
