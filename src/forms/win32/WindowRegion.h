// A window outline kept as a blob: a 32-bit little-endian byte count N, then N bytes of RGNDATA.
#pragma once

#include <cstdint>
#include <span>

#include "forms/win32/GdiHandles.h"

namespace forms::win32 {

// The region the blob describes, each of its pixels a `scale` x `scale` block (see
// DisplayScale.h), or no region when the blob is malformed (count and length disagree, the header
// is not a rectangle list, the rectangles do not fit).
UniqueRegion RegionFromBlob(std::span<const uint8_t> blob, int scale = 1);

}  // namespace forms::win32
