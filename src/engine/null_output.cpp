#include "engine/output.h"

namespace elamp {
namespace {

// Takes everything at once and plays nothing: decoding runs as fast as it can.
class NullOutput final : public Output {
 public:
  size_t Write(const uint8_t*, size_t bytes) override { return bytes; }
  bool Drain() override { return true; }
  void Discard() override {}
  bool Pause() override { return true; }
  void Resume() override {}
  int64_t QueuedFrames() override { return 0; }
};

}  // namespace

std::unique_ptr<Output> OpenNullOutput(const PcmFormat&) {
  return std::make_unique<NullOutput>();
}

}  // namespace elamp
