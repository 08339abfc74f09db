#include "forms/win32/PackedDib.h"

#include <cstdlib>
#include <cstring>

namespace forms::win32 {

namespace {

uint64_t ColorTableBytes(const BITMAPINFOHEADER& h) {
  uint64_t entries = h.biClrUsed;
  if (entries == 0 && h.biBitCount <= 8) entries = uint64_t{1} << h.biBitCount;
  uint64_t bytes = entries * sizeof(RGBQUAD);
  // Three colour masks follow a plain BITMAPINFOHEADER when the pixels are bit fields.
  if (h.biCompression == BI_BITFIELDS && h.biSize == sizeof(BITMAPINFOHEADER)) bytes += 12;
  return bytes;
}

bool SupportedDepth(WORD bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

std::optional<PackedDibView> ViewPackedDib(std::span<const uint8_t> dib) {
  if (dib.size() < sizeof(BITMAPINFOHEADER)) return std::nullopt;
  // The caller's buffer has no alignment promise; GDI reads the header through a pointer anyway,
  // but our own checks copy it.
  BITMAPINFOHEADER h;
  memcpy(&h, dib.data(), sizeof h);
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > dib.size()) return std::nullopt;
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return std::nullopt;
  if (!SupportedDepth(h.biBitCount)) return std::nullopt;
  if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) return std::nullopt;
  if (h.biCompression == BI_BITFIELDS && h.biBitCount != 16 && h.biBitCount != 32)
    return std::nullopt;

  const uint64_t rows = static_cast<uint64_t>(std::llabs(static_cast<long long>(h.biHeight)));
  const uint64_t stride = ((static_cast<uint64_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
  const uint64_t bitsOffset = h.biSize + ColorTableBytes(h);
  if (bitsOffset + stride * rows > dib.size()) return std::nullopt;

  return PackedDibView{reinterpret_cast<const BITMAPINFO*>(dib.data()), dib.data() + bitsOffset,
                       h.biWidth, static_cast<int>(rows)};
}

}  // namespace forms::win32
