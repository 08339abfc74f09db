#include "forms/win32/WindowRegion.h"

#include <cstring>
#include <vector>

#include "imaging/ImagingError.h"
#include "imaging/RegionBlob.h"

namespace forms::win32 {

UniqueRegion RegionFromBlob(std::span<const uint8_t> blob, int scale) {
  std::span<const uint8_t> data;
  try {
    data = imaging::RegionDataOf(blob);  // the same checks as every other reader of blobs
  } catch (const imaging::ImagingError&) {
    return {};
  }
  // ExtCreateRegion reads the block through an RGNDATA pointer: give it an aligned copy.
  std::vector<DWORD> aligned((data.size() + sizeof(DWORD) - 1) / sizeof(DWORD));
  memcpy(aligned.data(), data.data(), data.size());
  if (scale > 1) {
    // After the header's four counts come the bounds and the rectangles: coordinates all.
    for (size_t i = 4; i < aligned.size(); ++i) {
      aligned[i] = static_cast<DWORD>(static_cast<LONG>(aligned[i]) * scale);
    }
  }
  return UniqueRegion(ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()),
                                      reinterpret_cast<const RGNDATA*>(aligned.data())));
}

}  // namespace forms::win32
