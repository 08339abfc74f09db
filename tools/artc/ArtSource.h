// Reading the art's text sources: a palette file (one line per colour index: its character and
// its colour) and pictures drawn with those characters, one line per pixel row.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "imaging/IndexedImage.h"

namespace artc {

struct Palette {
  std::vector<imaging::Rgb> colours;
  std::string characters;  // characters[i] stands for colour index i
  // The index written "transparent" instead of a colour, if any; its colour is black, as icons
  // need for their masked pixels.
  std::optional<uint8_t> transparent;
};

// Throws std::runtime_error naming the file and line of the first problem.
Palette ReadPalette(const std::string& path);

// Reads a picture of exactly width x height characters, each one of the palette's.
imaging::IndexedImage ReadPicture(const std::string& path, const Palette& palette, int width,
                                  int height);

}  // namespace artc
