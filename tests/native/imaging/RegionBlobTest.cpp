// The outline blob is read back by the program at start-up and by the fuzzer: a blob that does not
// hold together must be refused with an error, never read past its end or half accepted.
#include <gtest/gtest.h>

#include <functional>

#include "TestPictures.h"
#include "imaging/ImagingError.h"
#include "imaging/RegionBlob.h"

namespace {

using imaging::Rect;

// Two bands, the second with two rectangles. The box around them is {0, 1, 5, 5}, which no single
// rectangle has, so the bounds must be worked out from all three.
const std::vector<Rect> kRects = {{1, 1, 4, 2}, {0, 2, 2, 5}, {3, 2, 5, 5}};

// Writes least significant byte first, whatever the byte order of the machine. The four bytes must
// already exist, as the vector is not grown.
void PutU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetU32(const std::vector<uint8_t>& bytes, size_t offset) {
  uint32_t value = 0;
  // Starts from the highest byte so that each shift makes room for the next lower one.
  for (int i = 3; i >= 0; --i) value = value << 8 | bytes[offset + static_cast<size_t>(i)];
  return value;
}

TEST(RegionBlob, LaysOutTheCountTheHeaderAndTheRectangles) {
  const std::vector<uint8_t> blob = imaging::EncodeRegionBlob(kRects);
  ASSERT_EQ(blob.size(), 4u + 32u + 16u * 3u);
  // Twenty-one words, the whole 84-byte blob. The count in front leaves itself out: 32 bytes of
  // header and 48 of rectangles make 80.
  const uint32_t expectedWords[] = {
      32 + 48, 32, 1, 3, 48,                        // byte count, dwSize, iType, nCount, nRgnSize
      0,       1,  5, 5,                            // rcBound
      1,       1,  4, 2, 0,  2, 2, 5, 3, 2, 5, 5};  // the rectangles in the given order
  for (size_t i = 0; i < std::size(expectedWords); ++i) {
    EXPECT_EQ(GetU32(blob, 4 * i), expectedWords[i]) << "word " << i;
  }
}

TEST(RegionBlob, RoundTrips) {
  EXPECT_EQ(imaging::DecodeRegionBlob(imaging::EncodeRegionBlob(kRects)), kRects);
  EXPECT_EQ(imaging::DecodeRegionBlob(imaging::EncodeRegionBlob({})), std::vector<Rect>{});
  // Coordinates are signed and may span the full 32-bit range, where right minus left no longer
  // fits in an int. The smallest value is written as a subtraction because 2147483648 is not an
  // int literal.
  const std::vector<Rect> negative = {{-5, -7, -1, -2}, {-2147483647 - 1, 0, 2147483647, 1}};
  EXPECT_EQ(imaging::DecodeRegionBlob(imaging::EncodeRegionBlob(negative)), negative);
}

TEST(RegionBlob, RegionDataIsTheBlockAfterTheCount) {
  const std::vector<uint8_t> blob = imaging::EncodeRegionBlob(kRects);
  const std::span<const uint8_t> data = imaging::RegionDataOf(blob);
  // The result is a view into the blob, not a copy, so the blob must outlive it.
  EXPECT_EQ(data.data(), blob.data() + 4);
  EXPECT_EQ(data.size(), blob.size() - 4);
}

TEST(RegionBlob, EveryTruncationIsRefused) {
  const std::vector<uint8_t> blob = imaging::EncodeRegionBlob(kRects);
  // Stops one short of the full size, since the complete blob is valid; length 0 is included.
  for (size_t length = 0; length < blob.size(); ++length) {
    EXPECT_THROW(imaging::DecodeRegionBlob(std::span(blob).first(length)), imaging::ImagingError)
        << "length " << length;
  }
}

// One way to damage a valid blob; apply edits the bytes in place and may change their number.
struct Corruption {
  const char* name;
  std::function<void(std::vector<uint8_t>&)> apply;
};

// gtest shows the case by name rather than as raw bytes.
void PrintTo(const Corruption& c, std::ostream* os) {
  *os << c.name;
}

// Offsets into the blob: 0 is the byte count, 4 to 16 the header words, 20 to 32 the bounds as
// left, top, right, bottom, and 36 the first rectangle. So 28 is the right bound, 44 and 48 are
// the first rectangle's right and bottom, and 60 is the second's right, where 9 exceeds the bound
// of 5.
const Corruption kCorruptions[] = {
    {"ByteCountTooLarge", [](auto& b) { PutU32(b, 0, GetU32(b, 0) + 16); }},
    {"ByteCountTooSmall", [](auto& b) { PutU32(b, 0, GetU32(b, 0) - 1); }},
    {"TrailingBytes", [](auto& b) { b.push_back(0); }},
    {"TrailingBytesCounted",
     [](auto& b) {
       // The byte count is raised to match the longer blob, so only the rectangle count and
       // rectangle bytes, still 3 and 48, give the extra 16 bytes away.
       b.insert(b.end(), 16, 0);
       PutU32(b, 0, GetU32(b, 0) + 16);
     }},
    {"HeaderSizeNot32", [](auto& b) { PutU32(b, 4, 40); }},
    {"TypeNotRectangles", [](auto& b) { PutU32(b, 8, 2); }},
    {"CountTooLarge", [](auto& b) { PutU32(b, 12, 4); }},
    {"CountTooSmall", [](auto& b) { PutU32(b, 12, 2); }},
    // 0x10000003 rectangles of 16 bytes wrap to 48 in 32 bits.
    {"CountThatWrapsTheSize", [](auto& b) { PutU32(b, 12, 0x10000003); }},
    {"RectangleBytesDisagree", [](auto& b) { PutU32(b, 16, 32); }},
    {"BoundsTooWide", [](auto& b) { PutU32(b, 28, 6); }},
    {"BoundsTooNarrow", [](auto& b) { PutU32(b, 28, 4); }},
    {"EmptyRectangle", [](auto& b) { PutU32(b, 44, 1); }},          // right == left
    {"InsideOutRectangle", [](auto& b) { PutU32(b, 48, 0); }},      // bottom above top
    {"RectangleOutsideBounds", [](auto& b) { PutU32(b, 60, 9); }},  // right beyond rcBound
};

class CorruptRegionBlob : public testing::TestWithParam<Corruption> {};

TEST_P(CorruptRegionBlob, IsRefused) {
  std::vector<uint8_t> blob = imaging::EncodeRegionBlob(kRects);
  GetParam().apply(blob);
  EXPECT_THROW(imaging::DecodeRegionBlob(blob), imaging::ImagingError);
  // Handing out the raw block must apply the same checks as decoding, although it returns no
  // rectangles.
  EXPECT_THROW(imaging::RegionDataOf(blob), imaging::ImagingError);
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Blobs, CorruptRegionBlob, testing::ValuesIn(kCorruptions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RegionBlob, EmptyRegionNeedsZeroBounds) {
  std::vector<uint8_t> blob = imaging::EncodeRegionBlob({});
  // The 4-byte count and the 32-byte header, with no rectangles after them.
  ASSERT_EQ(blob.size(), 36u);
  // Sets the right bound to 5, which no rectangle accounts for.
  PutU32(blob, 28, 5);
  EXPECT_THROW(imaging::DecodeRegionBlob(blob), imaging::ImagingError);
}

}  // namespace
