// A one-image .ico file with a 16-colour (4-bit) picture and its transparency mask, the form a
// resource compiler's ICON statement reads:
//   ICONDIR (reserved 0, type 1, count 1), one 16-byte ICONDIRENTRY, then the image: a
//   BITMAPINFOHEADER with twice the height, 16 palette quads, the 4-bit colour rows and the
//   1-bit AND mask (1 = transparent), both bottom-up and padded to 4 bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/IndexedImage.h"

namespace imaging {

inline constexpr uint32_t kIconDirSize = 6;
inline constexpr uint32_t kIconDirEntrySize = 16;

// Pixels of transparentIndex are masked out.  That palette entry must be black, because the system
// draws a masked pixel by XOR-ing its colour onto the screen and only black leaves it unchanged.
// The palette is padded with black to 16 entries.  Throws ImagingError for a picture that is
// empty or larger than 256 x 256, or a transparent index that is not a black palette entry.
std::vector<uint8_t> EncodeIcon(const IndexedImage& image, uint8_t transparentIndex);

}  // namespace imaging
