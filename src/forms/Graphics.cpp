/*
 * Fills a bitmap's shared pixel buffer and reads its size straight from the DIB header, giving 0
 * when there are no pixels or the header is cut short.
 */
#include "forms/Graphics.h"

#include <cstring>

#include "forms/Application.h"
#include "forms/Exceptions.h"
#include "forms/Text.h"

namespace forms {

void TBitmap::LoadFromResourceName(const std::wstring& name) {
  std::optional<std::vector<uint8_t>> dib = Application->Platform().LoadBitmapResource(name);
  // Data shorter than the 40-byte BITMAPINFOHEADER counts as a missing resource.
  if (!dib || dib->size() < 40) throw EResNotFound(ToUtf8(name));
  SetDib(std::move(*dib));
}

void TBitmap::SetDib(std::vector<uint8_t> dib) {
  // A fresh buffer each time, so copies made earlier keep their old pixels.
  pixels_ = std::make_shared<const std::vector<uint8_t>>(std::move(dib));
}

std::span<const uint8_t> TBitmap::Dib() const {
  if (!pixels_) return {};
  return {pixels_->data(), pixels_->size()};
}

namespace {
int32_t HeaderField(const std::vector<uint8_t>& dib, size_t offset) {
  if (dib.size() < offset + 4) return 0;
  int32_t value;
  std::memcpy(&value, dib.data() + offset, 4);  // little-endian on every target we build for
  return value;
}
}  // namespace

int TBitmap::Width() const { return pixels_ ? HeaderField(*pixels_, 4) : 0; }

int TBitmap::Height() const {
  if (!pixels_) return 0;
  int32_t h = HeaderField(*pixels_, 8);
  // A negative height marks a top-down DIB.
  return h < 0 ? -h : h;
}

}  // namespace forms
