/*
 * Stores a list of rectangles as a length-prefixed RGNDATA block and reads it back strictly. The
 * encoder derives the byte counts and the bounding box from the list; the decoder demands that
 * they agree with the rectangles it finds, so it accepts a blob only when encoding the result
 * would give the same bytes. RegionDataOf runs the decoder purely as a check.
 */
#include "imaging/RegionBlob.h"

#include <string>

#include "imaging/ByteIo.h"
#include "imaging/ImagingError.h"

namespace imaging {
namespace {

std::string Describe(const Rect& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
         std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

bool Contains(const Rect& outer, const Rect& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

Rect ReadRect(ByteReader& in) {
  Rect r;
  r.left = in.I32("a rectangle");
  r.top = in.I32("a rectangle");
  r.right = in.I32("a rectangle");
  r.bottom = in.I32("a rectangle");
  return r;
}

void WriteRect(ByteWriter& out, const Rect& r) {
  out.I32(r.left);
  out.I32(r.top);
  out.I32(r.right);
  out.I32(r.bottom);
}

}  // namespace

std::vector<uint8_t> EncodeRegionBlob(std::span<const Rect> rects) {
  const auto count = static_cast<uint32_t>(rects.size());
  const Rect bound = BoundingBox(rects);
  ByteWriter out;
  // The leading count leaves itself out: two rectangles give 32 + 2 * 16 = 64, in a blob of 68
  // bytes.
  out.U32(kRgnDataHeaderSize + kRgnDataRectSize * count);
  out.U32(kRgnDataHeaderSize);
  out.U32(kRgnDataRectangles);
  out.U32(count);
  out.U32(kRgnDataRectSize * count);
  WriteRect(out, bound);
  for (const Rect& r : rects) WriteRect(out, r);
  return out.Take();
}

std::vector<Rect> DecodeRegionBlob(std::span<const uint8_t> blob) {
  ByteReader in(blob);
  const uint32_t byteCount = in.U32("the region byte count");
  // The match must be exact, so trailing bytes are refused as well as missing ones.
  if (byteCount != in.remaining()) {
    throw ImagingError("region byte count says " + std::to_string(byteCount) + " bytes but " +
                       std::to_string(in.remaining()) + " follow it");
  }
  // The whole header is read before its values are judged, so one cut short is reported by the
  // reader.
  const uint32_t headerSize = in.U32("the region header");
  const uint32_t type = in.U32("the region header");
  const uint32_t count = in.U32("the region header");
  const uint32_t rectBytes = in.U32("the region header");
  const Rect bound = ReadRect(in);

  if (headerSize != kRgnDataHeaderSize) {
    throw ImagingError("region header size is " + std::to_string(headerSize) + ", not 32");
  }
  if (type != kRgnDataRectangles) {
    throw ImagingError("region type is " + std::to_string(type) + ", not rectangles (1)");
  }
  // In 64 bits: a hostile count times 16 must not wrap around to a plausible size.
  const uint64_t expectedBytes = uint64_t{kRgnDataRectSize} * count;
  // A count of 0x10000001 expects 4294967312 bytes, which no 32-bit field can state; in 32 bits
  // the product would wrap to 16.
  if (rectBytes != expectedBytes) {
    throw ImagingError("region says " + std::to_string(rectBytes) + " bytes of rectangles for " +
                       std::to_string(count) + " rectangles");
  }
  if (in.remaining() != expectedBytes) {
    throw ImagingError("region holds " + std::to_string(in.remaining()) + " bytes of rectangles, " +
                       std::to_string(expectedBytes) + " expected");
  }

  std::vector<Rect> rects;
  // The checks above tie count to the bytes really present, so the blob's own size limits this
  // allocation.
  rects.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const Rect r = ReadRect(in);
    // Right and bottom are exclusive, so equal edges already mean an empty rectangle.
    if (r.left >= r.right || r.top >= r.bottom) {
      throw ImagingError("region rectangle " + std::to_string(i) + " " + Describe(r) +
                         " is empty or inside out");
    }
    if (!Contains(bound, r)) {
      throw ImagingError("region rectangle " + std::to_string(i) + " " + Describe(r) +
                         " lies outside the bounds " + Describe(bound));
    }
    rects.push_back(r);
  }
  // Each rectangle is inside the bounds by now; this refuses bounds that are wider than needed.
  // With no rectangles the bounds must be all zero.
  if (BoundingBox(rects) != bound) {
    throw ImagingError("region bounds " + Describe(bound) + " are not those of its rectangles " +
                       Describe(BoundingBox(rects)));
  }
  return rects;
}

std::span<const uint8_t> RegionDataOf(std::span<const uint8_t> blob) {
  // The decoded list is dropped: the call is here for the ImagingError it throws on a malformed
  // blob.
  DecodeRegionBlob(blob);
  // Leaves out the 4-byte count. The result points into the caller's bytes, which must outlive it.
  return blob.subspan(4);
}

}  // namespace imaging
