/*
 * Screen capture and image decoding both go through ImageMagick: import saves the root window to a
 * file, and convert turns that file into PPM text and bytes on stdout, which LoadImage parses into
 * an Image.
 */
#include "harness/screenshot.h"

#include <sstream>
#include <stdexcept>

#include "harness/process.h"

namespace e2e {

Pixel Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) {
    throw std::out_of_range("pixel outside the image");
  }
  // Rows follow each other without padding: in an image 100 wide, pixel (2, 1) starts at (1 * 100
  // + 2) * 3 = 306.
  size_t at = (static_cast<size_t>(y) * width + x) * 3;
  return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

Image TakeScreenshot(const std::filesystem::path& savedAs) {
  CommandResult result = Run({"import", "-window", "root", savedAs.string()}, 60s);
  if (!result.Succeeded()) throw std::runtime_error("import failed: " + result.err);
  return LoadImage(savedAs);
}

Image LoadImage(const std::filesystem::path& file) {
  // Binary PPM (P6, 8 bits) is trivial to read and loses nothing of a 24-bit screen.
  CommandResult result = Run({"convert", file.string(), "-depth", "8", "ppm:-"}, 60s);
  if (!result.Succeeded()) throw std::runtime_error("convert failed: " + result.err);
  std::istringstream in(result.out);
  std::string magic;
  int maxValue = 0;
  Image image;
  in >> magic >> image.width >> image.height >> maxValue;
  // Formatted extraction would skip further whitespace, and a first pixel byte of 10 or 32 looks
  // just like it.
  in.get();  // the one whitespace byte before the pixels
  if (magic != "P6" || maxValue != 255 || image.width <= 0 || image.height <= 0) {
    throw std::runtime_error("unexpected image format from " + file.string());
  }
  image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
  in.read(reinterpret_cast<char*>(image.rgb.data()),
          static_cast<std::streamsize>(image.rgb.size()));
  // Fewer bytes than the header promises would leave the rest of the image black.
  if (in.gcount() != static_cast<std::streamsize>(image.rgb.size())) {
    throw std::runtime_error("short image data from " + file.string());
  }
  return image;
}

}  // namespace e2e
