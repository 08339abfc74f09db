// libFuzzer target for the picture and outline decoders, which read resource bytes: the same
// input is tried as a packed DIB and as an outline blob.  Malformed input must end in
// ImagingError, never in a crash or a sanitizer report, and whatever is accepted must survive a
// round trip through the encoders unchanged.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "imaging/Bgra.h"
#include "imaging/Dib.h"
#include "imaging/ImagingError.h"
#include "imaging/Outline.h"
#include "imaging/RegionBlob.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

void TryAsDib(std::span<const uint8_t> input) {
  imaging::IndexedImage image;
  try {
    image = imaging::DecodeDib(input);
  } catch (const imaging::ImagingError&) {
    return;
  }
  Require(imaging::DecodeDib(imaging::EncodeDib(image)) == image);
  Require(imaging::ToBgra(image).size() ==
          static_cast<size_t>(image.width()) * static_cast<size_t>(image.height()));

  const std::vector<imaging::Rect> outline = imaging::ComputeOutline(image);
  Require(imaging::DecodeRegionBlob(imaging::EncodeRegionBlob(outline)) == outline);
}

void TryAsRegionBlob(std::span<const uint8_t> input) {
  std::vector<imaging::Rect> rects;
  try {
    rects = imaging::DecodeRegionBlob(input);
  } catch (const imaging::ImagingError&) {
    return;
  }
  // Every field of an accepted blob follows from its rectangles, so encoding them again must
  // reproduce the input byte for byte.
  const std::vector<uint8_t> again = imaging::EncodeRegionBlob(rects);
  Require(std::vector<uint8_t>(input.begin(), input.end()) == again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> input(data, size);
  TryAsDib(input);
  TryAsRegionBlob(input);
  return 0;
}
