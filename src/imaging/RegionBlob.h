// The outline's stored form: a 32-bit little-endian byte count N, then N bytes of the system's
// RGNDATA block, which ExtCreateRegion turns into a window region:
//   dwSize 32, iType 1 (rectangles), nCount, nRgnSize = 16 * nCount, rcBound,
//   then nCount rectangles of four signed 32-bit values (left, top, right, bottom).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "imaging/Outline.h"

namespace imaging {

inline constexpr uint32_t kRgnDataHeaderSize = 32;
inline constexpr uint32_t kRgnDataRectangles = 1;  // RDH_RECTANGLES
inline constexpr uint32_t kRgnDataRectSize = 16;

// rcBound is computed from the rectangles; their order is kept as given.
std::vector<uint8_t> EncodeRegionBlob(std::span<const Rect> rects);

// The rectangles of a blob.  Throws ImagingError unless the blob is exactly the byte count and
// that many bytes of RGNDATA whose header fields agree with each other and with the rectangles:
// every rectangle non-empty, and rcBound exactly their bounding box.
std::vector<Rect> DecodeRegionBlob(std::span<const uint8_t> blob);

// The RGNDATA block inside a blob (after the byte count), validated as DecodeRegionBlob does,
// ready to hand to ExtCreateRegion with its size.  The span points into blob.
std::span<const uint8_t> RegionDataOf(std::span<const uint8_t> blob);

}  // namespace imaging
