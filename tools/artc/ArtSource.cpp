/*
 * Turns text files into a palette and into pictures of colour indices. The palette has to be read
 * first, because a picture's characters are looked up in it and the position found becomes the
 * pixel's index. Both readers load the whole file before parsing, so a zero-based line index is at
 * hand for the error message.
 */
#include "ArtSource.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace artc {
namespace {

// A newline at the end of the file adds no line, but a blank line after it does, and ReadPicture
// would count that as a row.
std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot be opened");
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    // Tolerate files that went through an editor writing CRLF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

[[noreturn]] void Fail(const std::string& path, size_t lineIndex, const std::string& message) {
  throw std::runtime_error(path + ":" + std::to_string(lineIndex + 1) + ": " + message);
}

bool IsBlankOrComment(const std::string& line) {
  const size_t first = line.find_first_not_of(" \t");
  return first == std::string::npos || line[first] == '#';
}

// The whole word must be a number: "12a" stops short of its end, "300" is out of range, and an
// empty word, left by a missing component, does not parse.
uint8_t ParseComponent(const std::string& word, const std::string& path, size_t lineIndex) {
  int value = -1;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || value < 0 || value > 255) {
    Fail(path, lineIndex, "expected red, green and blue from 0 to 255, or \"transparent\"");
  }
  return static_cast<uint8_t>(value);
}

}  // namespace

Palette ReadPalette(const std::string& path) {
  Palette palette;
  const std::vector<std::string> lines = ReadLines(path);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (IsBlankOrComment(lines[i])) continue;
    // The character, then "transparent" or three components; the rest of the line is a comment.
    std::istringstream fields(lines[i]);
    std::string symbol, first, second, third;
    fields >> symbol >> first >> second >> third;
    if (symbol.size() != 1) Fail(path, i, "a colour's character must be a single character");
    // A second entry could never be reached, as ReadPicture's search stops at the first match.
    if (palette.characters.find(symbol[0]) != std::string::npos) {
      Fail(path, i, "character '" + symbol + "' stands for two colours");
    }
    // Tested before adding, so the sixteenth colour is accepted and the seventeenth refused.
    if (palette.colours.size() == imaging::kMaxPaletteSize) {
      Fail(path, i, "more than 16 colours do not fit in 4 bits per pixel");
    }
    imaging::Rgb colour;
    if (first == "transparent") {
      if (palette.transparent) Fail(path, i, "only one colour can be transparent");
      // The size before the push below is the index this colour will get: 2 for the third colour
      // of the file.
      palette.transparent = static_cast<uint8_t>(palette.colours.size());
      colour = imaging::kBlack;
    } else {
      colour.red = ParseComponent(first, path, i);
      colour.green = ParseComponent(second, path, i);
      colour.blue = ParseComponent(third, path, i);
    }
    // Both grow together, once the line has proved valid, which keeps a character's position equal
    // to its colour's index.
    palette.colours.push_back(colour);
    palette.characters += symbol[0];
  }
  if (palette.colours.empty()) throw std::runtime_error(path + ": no colours");
  return palette;
}

// Every line is a pixel row here; blank lines and comments are not skipped as they are in a
// palette.
imaging::IndexedImage ReadPicture(const std::string& path, const Palette& palette, int width,
                                  int height) {
  const std::vector<std::string> lines = ReadLines(path);
  if (lines.size() != static_cast<size_t>(height)) {
    throw std::runtime_error(path + ": " + std::to_string(lines.size()) + " rows, " +
                             std::to_string(height) + " expected");
  }
  imaging::IndexedImage image(width, height, palette.colours);
  for (int y = 0; y < height; ++y) {
    const std::string& row = lines[static_cast<size_t>(y)];
    if (row.size() != static_cast<size_t>(width)) {
      Fail(path, static_cast<size_t>(y),
           std::to_string(row.size()) + " columns, " + std::to_string(width) + " expected");
    }
    for (int x = 0; x < width; ++x) {
      const size_t index = palette.characters.find(row[static_cast<size_t>(x)]);
      if (index == std::string::npos) {
        Fail(path, static_cast<size_t>(y),
             "column " + std::to_string(x + 1) + ": '" + row[static_cast<size_t>(x)] +
                 "' is not a palette character");
      }
      image.set(x, y, static_cast<uint8_t>(index));
    }
  }
  return image;
}

}  // namespace artc
