// The icon file that the resource compiler embeds as MAINICON: directory, one 4-bit image with
// twice the height in its header, and a mask that hides exactly the transparent pixels.
#include <gtest/gtest.h>

#include "imaging/Icon.h"
#include "imaging/ImagingError.h"

namespace {

uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t U16At(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

imaging::IndexedImage IconPicture() {
  const std::vector<imaging::Rgb> palette = {imaging::kBlack, {0, 255, 0}, {255, 0, 0}};
  imaging::IndexedImage image(32, 32, palette);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) image.set(x, y, x < 16 ? 0 : (y == 0 ? 2 : 1));
  }
  return image;
}

TEST(Icon, WritesOneSixteenColourImage) {
  const std::vector<uint8_t> ico = imaging::EncodeIcon(IconPicture(), 0);
  const size_t image = 6 + 16;
  const size_t colourRows = 16 * 32;
  const size_t maskRows = 4 * 32;
  ASSERT_EQ(ico.size(), image + 40 + 64 + colourRows + maskRows);
  EXPECT_EQ(U16At(ico, 0), 0);
  EXPECT_EQ(U16At(ico, 2), 1);  // an icon, not a cursor
  EXPECT_EQ(U16At(ico, 4), 1);
  EXPECT_EQ(ico[6], 32);
  EXPECT_EQ(ico[7], 32);
  EXPECT_EQ(ico[8], 16);
  EXPECT_EQ(U16At(ico, 10), 1);
  EXPECT_EQ(U16At(ico, 12), 4);
  EXPECT_EQ(U32At(ico, 14), ico.size() - image);
  EXPECT_EQ(U32At(ico, 18), image);
  EXPECT_EQ(U32At(ico, image), 40u);
  EXPECT_EQ(U32At(ico, image + 4), 32u);
  EXPECT_EQ(U32At(ico, image + 8), 64u);  // colour rows and mask together
  EXPECT_EQ(U16At(ico, image + 14), 4);
  // The palette is padded to 16 entries with black.
  EXPECT_EQ(U32At(ico, image + 40 + 8), 0x00FF0000u);  // red, stored blue, green, red, 0
  EXPECT_EQ(U32At(ico, image + 40 + 60), 0u);
}

TEST(Icon, MaskHidesExactlyTheTransparentPixels) {
  const std::vector<uint8_t> ico = imaging::EncodeIcon(IconPicture(), 0);
  const size_t colour = 6 + 16 + 40 + 64;
  const size_t mask = colour + 16 * 32;
  // Bottom row first: the left half is transparent (mask bits set), the right half opaque.
  for (size_t row = 0; row < 32; ++row) {
    EXPECT_EQ(U32At(ico, mask + 4 * row), 0x0000FFFFu) << "row " << row;
  }
  EXPECT_EQ(ico[colour + 8], 0x11);            // bottom row, right half: green
  EXPECT_EQ(ico[colour + 31 * 16 + 8], 0x22);  // top row, right half: red
  EXPECT_EQ(ico[colour + 31 * 16], 0x00);      // masked pixels are black
}

TEST(Icon, RefusesAColouredTransparentEntryAndBadSizes) {
  EXPECT_THROW(imaging::EncodeIcon(IconPicture(), 1), imaging::ImagingError);
  EXPECT_THROW(imaging::EncodeIcon(IconPicture(), 5), imaging::ImagingError);
  EXPECT_THROW(imaging::EncodeIcon(imaging::IndexedImage(0, 0, {}), 0), imaging::ImagingError);
  EXPECT_THROW(imaging::EncodeIcon(imaging::IndexedImage(257, 1, {imaging::kBlack}), 0),
               imaging::ImagingError);
}

}  // namespace
