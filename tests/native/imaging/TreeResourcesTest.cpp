// The compiled art as the program receives it: each resource's bytes are checked field by field
// against the layout the system's loaders expect, independently of the imaging decoders.
#include <gtest/gtest.h>

#include <string>

#include "TestPictures.h"
#include "art/Art.h"

namespace {

// Reads the embedded art as raw bytes and compares fixed offsets with expected numbers. The bitmap
// tests run once for each frame number from 1 to 4 and fetch their bytes anew through art::Find;
// the icon, outline and lookup tests run once. Multi-byte fields are put together least
// significant byte first by two small readers that check no bounds, so each use of them comes
// after an ASSERT on the size of the span.
uint32_t U32At(std::span<const uint8_t> b, size_t at) {
  // A byte promotes to a signed int, so the top byte is widened to uint32_t first; otherwise a
  // value of 0x80 or more would be shifted into the sign bit. Bytes 70 17 00 00 (hex) give 0x1770,
  // which is 6000.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t U16At(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

// The width picks the reader: 4 goes through U32At, anything else through U16At.
struct Field {
  const char* name;
  size_t offset;
  int width;  // bytes
  uint32_t value;
};

// The image size follows from the other fields: 77 pixels at 4 bits take 38.5 bytes, a row is
// rounded up to a multiple of four, so 40, and 150 rows make 6000.
const Field kFrameHeader[] = {
    {"biSize", 0, 4, 40},
    {"biWidth", 4, 4, 77},
    {"biHeight", 8, 4, 150},
    {"biPlanes", 12, 2, 1},
    {"biBitCount", 14, 2, 4},
    {"biCompression", 16, 4, 0},
    {"biSizeImage", 20, 4, 6000},
    {"biXPelsPerMeter", 24, 4, 2834},
    {"biYPelsPerMeter", 28, 4, 2834},
    {"biClrUsed", 32, 4, 12},
    {"biClrImportant", 36, 4, 12},
};

class FrameResource : public testing::TestWithParam<int> {
 protected:
  std::span<const uint8_t> Bytes() const {
    return art::Find("BITMAP_" + std::to_string(GetParam()));
  }
};

TEST_P(FrameResource, HasTheHeaderFields) {
  const std::span<const uint8_t> dib = Bytes();
  // 40 bytes of header, 12 palette entries of 4 bytes and 6000 bytes of pixels.
  ASSERT_EQ(dib.size(), 6088u);
  for (const Field& f : kFrameHeader) {
    const uint32_t actual = f.width == 4 ? U32At(dib, f.offset) : U16At(dib, f.offset);
    EXPECT_EQ(actual, f.value) << f.name;
  }
}

TEST_P(FrameResource, HasTheTwelveColoursInOrder) {
  const std::span<const uint8_t> dib = Bytes();
  ASSERT_EQ(dib.size(), 6088u);
  const std::vector<imaging::Rgb>& palette = imaging_test::TreePalette();
  for (size_t i = 0; i < palette.size(); ++i) {
    // Entries are stored blue first with a zero fourth byte, so entry 9 (red 1, green 134, blue
    // 15) sits at offset 76 as 15, 134, 1, 0.
    const size_t at = 40 + 4 * i;
    EXPECT_EQ(dib[at], palette[i].blue) << "entry " << i;
    EXPECT_EQ(dib[at + 1], palette[i].green) << "entry " << i;
    EXPECT_EQ(dib[at + 2], palette[i].red) << "entry " << i;
    EXPECT_EQ(dib[at + 3], 0) << "entry " << i;
  }
}

TEST_P(FrameResource, PadsEveryRowWithZeros) {
  // 77 pixels take 38.5 bytes: the low nibble of byte 38 and bytes 39 of each 40-byte row are
  // padding.
  const std::span<const uint8_t> rows = Bytes().subspan(88);
  ASSERT_EQ(rows.size(), 6000u);
  for (size_t row = 0; row < 150; ++row) {
    EXPECT_EQ(rows[row * 40 + 38] & 0x0F, 0) << "row " << row;
    EXPECT_EQ(rows[row * 40 + 39], 0) << "row " << row;
  }
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameResource, testing::Values(1, 2, 3, 4));

TEST(IconResource, IsOneThirtyTwoPixelSixteenColourImage) {
  const std::span<const uint8_t> ico = art::Find("MAINICON");
  // Directory, one directory entry, bitmap header, 16 colours of 4 bytes, 32 rows of 16 bytes of
  // pixels, and a one-bit mask of 32 rows of 4 bytes.
  ASSERT_EQ(ico.size(), 6u + 16u + 40u + 64u + 512u + 128u);
  EXPECT_EQ(U16At(ico, 2), 1);   // icon
  EXPECT_EQ(U16At(ico, 4), 1);   // one image
  EXPECT_EQ(ico[6], 32);         // width
  EXPECT_EQ(ico[7], 32);         // height
  EXPECT_EQ(ico[8], 16);         // colours
  EXPECT_EQ(U16At(ico, 12), 4);  // bits per pixel
  // The image's length is the whole 766 bytes less the 22 of directory and entry, which is also
  // where the image starts.
  EXPECT_EQ(U32At(ico, 14), 744u);
  EXPECT_EQ(U32At(ico, 18), 22u);
  EXPECT_EQ(U32At(ico, 22), 40u);
  EXPECT_EQ(U32At(ico, 26), 32u);
  // An icon's bitmap header counts the colour rows and the mask rows together, hence twice 32.
  EXPECT_EQ(U32At(ico, 30), 64u);
  EXPECT_EQ(U16At(ico, 36), 4);
}

TEST(OutlineResource, HasTheRegionHeader) {
  const std::span<const uint8_t> blob = art::Find("TREE_OUTLINE");
  ASSERT_GE(blob.size(), 36u);
  const uint32_t count = U32At(blob, 12);
  // The first four bytes hold the length of what follows them: a 32-byte header and 16 bytes per
  // rectangle. Three rectangles would give 80 here and a blob of 84 bytes.
  EXPECT_EQ(U32At(blob, 0), blob.size() - 4);
  EXPECT_EQ(U32At(blob, 0), 32 + 16 * count);
  EXPECT_EQ(U32At(blob, 4), 32u);  // dwSize
  EXPECT_EQ(U32At(blob, 8), 1u);   // RDH_RECTANGLES
  EXPECT_EQ(U32At(blob, 16), 16 * count);
  EXPECT_EQ(U32At(blob, 24), 1u) << "the top row is white, so the outline starts at row 1";
  EXPECT_EQ(U32At(blob, 32), 150u) << "the tree stands on the bottom row";
}

TEST(ArtFind, MatchesNamesWithoutRegardToCase) {
  // Comparing the data pointers shows that both spellings reach the same storage, not merely equal
  // bytes.
  EXPECT_EQ(art::Find("bitmap_1").data(), art::Find("BITMAP_1").data());
  EXPECT_EQ(art::Find("Tree_Outline").data(), art::Find("TREE_OUTLINE").data());
  EXPECT_EQ(art::Find("mainicon").data(), art::Find("MAINICON").data());
  EXPECT_NE(art::Find("BITMAP_1").data(), art::Find("BITMAP_2").data());
}

TEST(ArtFind, KnowsNothingElse) {
  // The near misses matter: a lookup by prefix would wrongly accept "BITMAP_10" or the name with a
  // trailing space.
  for (const char* name :
       {"", "BITMAP_0", "BITMAP_5", "BITMAP_", "BITMAP_1 ", "BITMAP_10", "ICON"}) {
    EXPECT_TRUE(art::Find(name).empty()) << '"' << name << '"';
  }
}

}  // namespace
