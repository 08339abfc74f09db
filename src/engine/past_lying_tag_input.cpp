// An ID3v2 tag that claims more bytes than its file holds would have libmpg123 skip the whole
// file, audio and all. Such a file is read from just after the tag's 10-byte header instead:
// the tag's frames are then junk before the first MPEG frame, which the decoder skips.
#include <cstdio>

#include "engine/input_source.h"

namespace elamp {
namespace {

constexpr int64_t kId3v2HeaderBytes = 10;

class SkippedStartInput final : public InputSource {
 public:
  SkippedStartInput(std::unique_ptr<InputSource> inner, int64_t skip)
      : inner_(std::move(inner)), skip_(skip) {}

  ptrdiff_t Read(void* buffer, size_t bytes) override { return inner_->Read(buffer, bytes); }

  int64_t Seek(int64_t offset, int whence) override {
    if (whence == SEEK_SET) offset += skip_;
    const int64_t at = inner_->Seek(offset, whence);
    if (at < skip_) {
      if (at >= 0) inner_->Seek(skip_, SEEK_SET);
      return -1;
    }
    return at - skip_;
  }

  int64_t Size() const override { return inner_->Size() - skip_; }

 private:
  std::unique_ptr<InputSource> inner_;
  int64_t skip_;
};

// The tag's whole size from its header (synchsafe, plus the footer that a flag announces), or
// -1 when the input does not start with an ID3v2 tag.
int64_t Id3v2SizeAtStart(InputSource& input) {
  unsigned char header[kId3v2HeaderBytes];
  if (input.Seek(0, SEEK_SET) != 0 || input.Read(header, sizeof header) != sizeof header) return -1;
  if (header[0] != 'I' || header[1] != 'D' || header[2] != '3') return -1;
  int64_t size = 0;
  for (int i = 6; i < 10; ++i) size = (size << 7) | (header[i] & 0x7F);
  const bool footer = (header[5] & 0x10) != 0;
  return kId3v2HeaderBytes + size + (footer ? kId3v2HeaderBytes : 0);
}

}  // namespace

std::unique_ptr<InputSource> SkipLyingId3v2(std::unique_ptr<InputSource> input) {
  const int64_t size = input->Size();
  if (size <= 0) return input;
  const int64_t tag = Id3v2SizeAtStart(*input);
  input->Seek(0, SEEK_SET);
  if (tag <= size) return input;
  auto skipped = std::make_unique<SkippedStartInput>(std::move(input), kId3v2HeaderBytes);
  skipped->Seek(0, SEEK_SET);
  return skipped;
}

}  // namespace elamp
