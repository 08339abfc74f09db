// The outline blob becomes the window's region, rectangle for rectangle; a damaged blob changes
// nothing.
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace forms::win32::test {
namespace {

// Already in the banded order the system hands out: top to bottom, then left to right.
const std::vector<RECT> kOutline = {
    {30, 0, 47, 1}, {20, 1, 57, 3}, {5, 3, 30, 6}, {40, 3, 72, 6}, {0, 6, 77, 150}};

// Compares position by position, so the same rectangles in another order do not match. The sizes
// come first because the loop indexes b by a's length.
bool SameRects(const std::vector<RECT>& a, const std::vector<RECT>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!EqualRect(&a[i], &b[i])) return false;
  return true;
}

std::vector<RECT> WindowRegionRects(HWND hwnd) {
  // GetWindowRgn copies into a region that already exists, so an empty one is made to receive the
  // copy.
  UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
  // ERROR is also the answer for a window without a region; the empty list then cannot match
  // kOutline.
  if (GetWindowRgn(hwnd, region.Get()) == ERROR) return {};
  return RegionRects(region.Get());
}

using RegionTest = RealWindowTest;

TEST_F(RegionTest, AppliedRegionHoldsExactlyTheBlobsRectangles) {
  RecordingListener listener;
  auto window = MakeWindow(WindowKind::Ornament, Rect::FromSize(100, 100, 77, 150), listener);
  window->SetRegionData(RegionBlobOf(kOutline));
  EXPECT_TRUE(SameRects(WindowRegionRects(Hwnd(*window)), kOutline));
}

// Starts from a good blob whose two rectangles differ from kOutline, so a damaged blob that was
// applied would show as a changed region. A name that matches no case returns the blob undamaged,
// so the names here and in the suite's list must agree.
std::vector<uint8_t> Damaged(const char* how) {
  std::vector<uint8_t> blob = RegionBlobOf({{0, 0, 5, 5}, {0, 5, 9, 9}});
  const std::string h = how;
  // Offsets count from the region header, after the 4-byte count: field(8, 3) writes bytes 12 to
  // 15.
  auto field = [&](size_t offset, uint32_t value) { memcpy(blob.data() + 4 + offset, &value, 4); };
  if (h == "empty") blob.clear();
  if (h == "count only") blob.resize(4);
  if (h == "count too big") blob[0] += 16;
  if (h == "cut short") blob.resize(blob.size() - 1);
  if (h == "trailing bytes") blob.push_back(0);
  if (h == "header size") field(0, 28);
  if (h == "not rectangles") field(4, 2);
  if (h == "more rectangles than bytes") field(8, 3);
  // At 16 bytes a rectangle this needs 0x100000010 bytes, which 32-bit arithmetic cuts down to 16.
  if (h == "huge rectangle count") field(8, 0x10000001u);
  return blob;
}

class DamagedRegionTest : public RealWindowTest,
                          public ::testing::WithParamInterface<const char*> {};

TEST_P(DamagedRegionTest, LeavesTheRegionAsItWas) {
  RecordingListener listener;
  auto window = MakeWindow(WindowKind::Ornament, Rect::FromSize(100, 100, 77, 150), listener);
  window->SetRegionData(RegionBlobOf(kOutline));
  window->SetRegionData(Damaged(GetParam()));
  EXPECT_TRUE(SameRects(WindowRegionRects(Hwnd(*window)), kOutline));
}

INSTANTIATE_TEST_SUITE_P(Blobs, DamagedRegionTest,
                         ::testing::Values("empty", "count only", "count too big", "cut short",
                                           "trailing bytes", "header size", "not rectangles",
                                           "more rectangles than bytes", "huge rectangle count"),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores: "count
                           // only" becomes count_only.
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace forms::win32::test
