// Screenshots of the whole test display (ImageMagick's import), kept as PNG for whoever looks
// into a failure and decoded for tests that check pixels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace e2e {

struct Pixel {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Pixel&) const = default;
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // rows top-down, 3 bytes a pixel
  Pixel At(int x, int y) const;
};

// Takes the screen into savedAs (a .png) and returns its pixels.
Image TakeScreenshot(const std::filesystem::path& savedAs);
// Any image ImageMagick reads.
Image LoadImage(const std::filesystem::path& file);

}  // namespace e2e
