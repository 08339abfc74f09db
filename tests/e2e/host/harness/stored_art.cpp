/*
 * Decodes the outline blob into rectangles through a bounds-checked reader, tests points against
 * such rectangles, and loads single frames by number.
 */
#include "harness/stored_art.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "harness/environment.h"

namespace e2e {

namespace {

std::filesystem::path GeneratedArt() {
  return Win32Bin().parent_path() / "art" / "generated";
}

}  // namespace

std::vector<Rect> StoredOutline() {
  const std::filesystem::path file = GeneratedArt() / "TREE_OUTLINE.bin";
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
  auto at = [&](size_t offset) {
    if (offset + 4 > bytes.size()) throw std::runtime_error("short outline blob");
    // Joins four bytes, lowest first; the top one is widened to unsigned so that its shift cannot
    // overflow an int.
    return static_cast<int32_t>(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
                                static_cast<uint32_t>(bytes[offset + 3]) << 24);
  };
  // Skips the byte count and the header's first two fields, dwSize and iType, to reach nCount.
  const int count = at(4 + 8);
  std::vector<Rect> rects;
  for (int i = 0; i < count; ++i) {
    // Rectangle 0 starts at 4 + 32 = 36, rectangle 1 at 52.
    const size_t base = 4 + 32 + 16 * static_cast<size_t>(i);
    rects.push_back({at(base), at(base + 4), at(base + 8), at(base + 12)});
  }
  return rects;
}

bool Inside(const std::vector<Rect>& rects, int x, int y) {
  for (const Rect& r : rects) {
    // Right and bottom are exclusive: a rectangle from 0 to 10 holds 9 but not 10.
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  }
  return false;
}

Image StoredFrame(int number) {
  return LoadImage(GeneratedArt() / ("BITMAP_" + std::to_string(number) + ".bmp"));
}

}  // namespace e2e
