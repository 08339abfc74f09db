// The DIB codec: what the encoder writes is what the system's bitmap loader expects, and the
// decoder, which reads resources and fuzzed input alike, refuses anything it cannot read safely.
#include <gtest/gtest.h>

#include <functional>

#include "TestPictures.h"
#include "imaging/Bgra.h"
#include "imaging/Dib.h"
#include "imaging/ImagingError.h"

namespace {

using imaging_test::Picture;

// Odd width: the last byte of each row holds one pixel, and the row is padded.
const imaging::IndexedImage kSmall = Picture({"X.R", "RX.", "..X"});

TEST(Dib, PacksRowsBottomUpWithTheLeftPixelHigh) {
  const std::vector<uint8_t> dib = imaging::EncodeDib(kSmall);
  const size_t pixels = 40 + 12 * 4;
  ASSERT_EQ(dib.size(), pixels + 3 * 4);
  // Rows 2, 1, 0 as stored: "..X" -> 0x00 0x90, "RX." -> 0x39 0x00, "X.R" -> 0x90 0x30.
  const std::vector<uint8_t> rows(dib.begin() + pixels, dib.end());
  EXPECT_EQ(rows, (std::vector<uint8_t>{0x00, 0x90, 0, 0, 0x39, 0x00, 0, 0, 0x90, 0x30, 0, 0}));
}

TEST(Dib, RoundTripsBothRowOrders) {
  std::vector<uint8_t> dib = imaging::EncodeDib(kSmall);
  EXPECT_EQ(imaging::DecodeDib(dib), kSmall);

  // The same rows stored top-down, marked by a negative height.
  std::vector<uint8_t> topDown = dib;
  const int32_t negative = -3;
  for (int i = 0; i < 4; ++i)
    topDown[8 + static_cast<size_t>(i)] = static_cast<uint8_t>(negative >> (8 * i));
  const size_t pixels = 40 + 12 * 4;
  for (size_t row = 0; row < 3; ++row) {
    std::copy_n(dib.begin() + static_cast<long>(pixels + (2 - row) * 4), 4,
                topDown.begin() + static_cast<long>(pixels + row * 4));
  }
  EXPECT_EQ(imaging::DecodeDib(topDown), kSmall);
}

TEST(Dib, BmpFileHeaderPointsAtThePixels) {
  const std::vector<uint8_t> dib = imaging::EncodeDib(kSmall);
  const std::vector<uint8_t> bmp = imaging::WrapAsBmpFile(dib);
  ASSERT_EQ(bmp.size(), 14 + dib.size());
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(bmp[2] | bmp[3] << 8, static_cast<int>(bmp.size()));
  EXPECT_EQ(bmp[10], 14 + 40 + 48);
  EXPECT_TRUE(std::equal(dib.begin(), dib.end(), bmp.begin() + 14));
}

TEST(Dib, ConvertsToOpaqueBgraTopRowFirst) {
  const std::vector<uint32_t> pixels =
      imaging::DibToBgra(imaging::EncodeDib(Picture({"X.", ".R"})));
  EXPECT_EQ(pixels, (std::vector<uint32_t>{0xFF01860F, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFF0000}));
}

TEST(Dib, EveryTruncationIsRefused) {
  const std::vector<uint8_t> dib = imaging::EncodeDib(kSmall);
  for (size_t length = 0; length < dib.size(); ++length) {
    EXPECT_THROW(imaging::DecodeDib(std::span(dib).first(length)), imaging::ImagingError)
        << "length " << length;
  }
}

void PutU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

struct Corruption {
  const char* name;
  std::function<void(std::vector<uint8_t>&)> apply;
};

// gtest shows the case by name rather than as raw bytes.
void PrintTo(const Corruption& c, std::ostream* os) {
  *os << c.name;
}

const Corruption kCorruptions[] = {
    {"HeaderSizeUnknown", [](auto& b) { PutU32(b, 0, 12); }},
    {"ZeroWidth", [](auto& b) { PutU32(b, 4, 0); }},
    {"NegativeWidth", [](auto& b) { PutU32(b, 4, static_cast<uint32_t>(-3)); }},
    {"HugeWidth", [](auto& b) { PutU32(b, 4, 0x7FFFFFFF); }},
    {"ZeroHeight", [](auto& b) { PutU32(b, 8, 0); }},
    {"MostNegativeHeight", [](auto& b) { PutU32(b, 8, 0x80000000); }},
    {"HugeHeight", [](auto& b) { PutU32(b, 8, 0x7FFFFFFF); }},
    {"TwoPlanes", [](auto& b) { b[12] = 2; }},
    {"EightBitsPerPixel", [](auto& b) { b[14] = 8; }},
    {"RunLengthCompressed", [](auto& b) { PutU32(b, 16, 2); }},
    {"SeventeenColours", [](auto& b) { PutU32(b, 32, 17); }},
    // Twelve colours declared, so index 13 names a colour that is not there.
    {"PixelBeyondThePalette", [](auto& b) { b[40 + 48] = 0xD0; }},
};

class CorruptDib : public testing::TestWithParam<Corruption> {};

TEST_P(CorruptDib, IsRefused) {
  std::vector<uint8_t> dib = imaging::EncodeDib(kSmall);
  GetParam().apply(dib);
  EXPECT_THROW(imaging::DecodeDib(dib), imaging::ImagingError);
}

INSTANTIATE_TEST_SUITE_P(Dibs, CorruptDib, testing::ValuesIn(kCorruptions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Dib, ZeroColoursMeansSixteen) {
  std::vector<imaging::Rgb> sixteen(16, imaging::kBlack);
  sixteen[15] = imaging::kWhite;
  imaging::IndexedImage image(2, 1, sixteen);
  image.set(1, 0, 15);
  std::vector<uint8_t> dib = imaging::EncodeDib(image);
  PutU32(dib, 32, 0);
  EXPECT_EQ(imaging::DecodeDib(dib), image);
}

}  // namespace
