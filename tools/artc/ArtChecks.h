// What the frames must satisfy before they become resources: one outline serves every frame, so
// the frames may differ only in colours inside it.
#pragma once

#include <string>
#include <vector>

#include "imaging/IndexedImage.h"

namespace artc {

struct NamedPicture {
  std::string name;
  imaging::IndexedImage picture;
};

// Throws std::runtime_error naming the first pixel that is background in one frame and part of
// the tree in another.
void CheckSameSilhouette(const std::vector<NamedPicture>& frames);

// Throws unless the top row is all background: the outline starts on the row below.
void CheckTopRowIsBackground(const NamedPicture& frame);

// Pixels whose colour differs between a and b, which have the same size.
int CountDifferentPixels(const imaging::IndexedImage& a, const imaging::IndexedImage& b);

}  // namespace artc
