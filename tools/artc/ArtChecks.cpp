/*
 * Compares pictures pixel by pixel, by colour and not by palette index, with white as the
 * background. The two checks scan row by row from the top left and throw at the first pixel that
 * breaks their rule. The pixel count only measures and leaves the judgement to its caller.
 */
#include "ArtChecks.h"

#include <stdexcept>

namespace artc {
namespace {

bool IsBackground(const imaging::IndexedImage& image, int x, int y) {
  return image.ColourAt(x, y) == imaging::kWhite;
}

std::string Where(int x, int y) {
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

}  // namespace

// The first frame is the reference: frames that all match it also match each other.
void CheckSameSilhouette(const std::vector<NamedPicture>& frames) {
  if (frames.empty()) return;
  const NamedPicture& first = frames.front();
  for (const NamedPicture& other : frames) {
    // Must come before the pixel loops, which take their limits from the first frame and read the
    // other picture with them.
    if (other.picture.width() != first.picture.width() ||
        other.picture.height() != first.picture.height()) {
      throw std::runtime_error(other.name + " is not the size of " + first.name);
    }
    for (int y = 0; y < first.picture.height(); ++y) {
      for (int x = 0; x < first.picture.width(); ++x) {
        if (IsBackground(first.picture, x, y) != IsBackground(other.picture, x, y)) {
          throw std::runtime_error("pixel " + Where(x, y) + " is background in " +
                                   (IsBackground(first.picture, x, y) ? first.name : other.name) +
                                   " but not in " +
                                   (IsBackground(first.picture, x, y) ? other.name : first.name) +
                                   ": all frames must have the same outline");
        }
      }
    }
  }
}

void CheckTopRowIsBackground(const NamedPicture& frame) {
  for (int x = 0; x < frame.picture.width(); ++x) {
    if (!IsBackground(frame.picture, x, 0)) {
      throw std::runtime_error(frame.name + ": pixel " + Where(x, 0) +
                               " of the top row is not background");
    }
  }
}

// Only a's size limits the loops, so b must reach at least as far.
int CountDifferentPixels(const imaging::IndexedImage& a, const imaging::IndexedImage& b) {
  int count = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) count += a.ColourAt(x, y) != b.ColourAt(x, y) ? 1 : 0;
  }
  return count;
}

}  // namespace artc
