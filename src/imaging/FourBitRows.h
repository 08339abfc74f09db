// The 4-bit row layout shared by bitmaps and icons: bottom row first, two pixels a byte with the
// left one in the high nibble, each row padded with zeros to a multiple of 4 bytes.
#pragma once

#include "imaging/ByteIo.h"
#include "imaging/IndexedImage.h"

namespace imaging {

void WriteFourBitRows(ByteWriter& out, const IndexedImage& image);

}  // namespace imaging
