#include "forms/win32/WindowRegion.h"

#include <cstring>
#include <vector>

namespace forms::win32 {

namespace {

uint32_t ReadLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

UniqueRegion RegionFromBlob(std::span<const uint8_t> blob) {
  if (blob.size() < 4) return {};
  const uint32_t byteCount = ReadLe32(blob.data());
  const std::span<const uint8_t> data = blob.subspan(4);
  if (data.size() != byteCount || byteCount < sizeof(RGNDATAHEADER)) return {};

  RGNDATAHEADER header;
  memcpy(&header, data.data(), sizeof header);
  if (header.dwSize != sizeof(RGNDATAHEADER) || header.iType != RDH_RECTANGLES) return {};
  // nCount is checked against the bytes actually present, in 64 bits so it cannot wrap.
  const uint64_t rectBytes = static_cast<uint64_t>(header.nCount) * sizeof(RECT);
  if (sizeof(RGNDATAHEADER) + rectBytes > byteCount) return {};

  // ExtCreateRegion reads the block through an RGNDATA pointer: give it an aligned copy.
  std::vector<DWORD> aligned((byteCount + sizeof(DWORD) - 1) / sizeof(DWORD));
  memcpy(aligned.data(), data.data(), byteCount);
  return UniqueRegion(
      ExtCreateRegion(nullptr, byteCount, reinterpret_cast<const RGNDATA*>(aligned.data())));
}

}  // namespace forms::win32
