// A palette picture of up to 16 colours held one index per byte, top row first.  This is the
// working form of the tree's frames and of the icon; the DIB and icon codecs convert it to and
// from the packed 4-bit layouts the system stores.
#pragma once

#include <cstdint>
#include <vector>

namespace imaging {

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};

// Four bits per pixel at most, so a palette never has more than 16 entries.
inline constexpr int kMaxPaletteSize = 16;

class IndexedImage {
 public:
  IndexedImage() = default;
  // All pixels start at index 0.  Throws ImagingError for a negative size, a palette of more than
  // 16 entries or an empty palette for a non-empty picture.
  IndexedImage(int width, int height, std::vector<Rgb> palette);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<Rgb>& palette() const { return palette_; }

  // Coordinates are not checked beyond a debug assertion: callers loop over width() x height().
  uint8_t at(int x, int y) const;
  // Throws ImagingError when the index is not in the palette, so no picture ever refers to a
  // colour it does not have.
  void set(int x, int y, uint8_t index);

  const Rgb& ColourAt(int x, int y) const { return palette_[at(x, y)]; }

  friend bool operator==(const IndexedImage&, const IndexedImage&) = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Rgb> palette_;
  std::vector<uint8_t> indices_;
};

}  // namespace imaging
