/*
 * Each call copies the art's DIB bytes into a new bitmap returned by value.
 */
#include "app/StoredPicture.h"

#include <cstdint>
#include <span>
#include <vector>

#include "art/Art.h"

forms::TBitmap StoredTreePicture() {
  std::span<const uint8_t> dib = art::Find("BITMAP_1");
  forms::TBitmap picture;
  picture.SetDib(std::vector<uint8_t>(dib.begin(), dib.end()));
  return picture;
}
