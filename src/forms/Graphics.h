// Bitmaps and pictures.  A bitmap holds a packed DIB; copies share the pixels, so pointing a
// picture at a preloaded frame copies nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace forms {

class TBitmap {
 public:
  TBitmap() = default;
  // Loads a bitmap resource of the program by name (case ignored).  Raises EResNotFound
  // ("Resource <name> not found") when the program holds none of that name.
  void LoadFromResourceName(const std::wstring& name);
  void SetDib(std::vector<uint8_t> dib);
  std::span<const uint8_t> Dib() const;
  bool Empty() const { return !pixels_ || pixels_->empty(); }
  int Width() const;
  int Height() const;
  bool SharesPixelsWith(const TBitmap& other) const { return pixels_ == other.pixels_; }

 private:
  std::shared_ptr<const std::vector<uint8_t>> pixels_;
};

}  // namespace forms
