// iconpng: the program's icon for the Linux desktop, made from the same art as the Windows
// icon.
//
//   iconpng ART_DIR OUT_DIR SIZE...
//
// reads icon.palette and icon.txt from ART_DIR and writes OUT_DIR/pinewink-SIZE.png for each
// size: the 32-pixel picture with its transparent index as alpha, scaled with whole pixels
// where the size allows (256 is eight times 32) and smoothly in between (48).  Exit 1 on any
// problem, with the reason.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "ArtSource.h"

namespace {

constexpr int kIconSide = 32;

struct PixbufDeleter {
  void operator()(GdkPixbuf* p) const { g_object_unref(p); }
};
using UniquePixbuf = std::unique_ptr<GdkPixbuf, PixbufDeleter>;

UniquePixbuf IconPixbuf(const std::filesystem::path& artDir) {
  const artc::Palette palette = artc::ReadPalette((artDir / "icon.palette").string());
  if (!palette.transparent) throw std::runtime_error("icon.palette: no transparent colour");
  const imaging::IndexedImage icon =
      artc::ReadPicture((artDir / "icon.txt").string(), palette, kIconSide, kIconSide);
  UniquePixbuf pixbuf(gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, kIconSide, kIconSide));
  if (!pixbuf) throw std::runtime_error("out of memory");
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf.get());
  const int stride = gdk_pixbuf_get_rowstride(pixbuf.get());
  for (int y = 0; y < kIconSide; ++y) {
    for (int x = 0; x < kIconSide; ++x) {
      guchar* p = pixels + y * stride + x * 4;
      const imaging::Rgb& colour = icon.ColourAt(x, y);
      p[0] = colour.red;
      p[1] = colour.green;
      p[2] = colour.blue;
      p[3] = icon.at(x, y) == *palette.transparent ? 0 : 255;
    }
  }
  return pixbuf;
}

void WritePng(GdkPixbuf* icon, int size, const std::filesystem::path& file) {
  const GdkInterpType how = size % kIconSide == 0 ? GDK_INTERP_NEAREST : GDK_INTERP_BILINEAR;
  UniquePixbuf scaled(gdk_pixbuf_scale_simple(icon, size, size, how));
  if (!scaled) throw std::runtime_error("cannot scale the icon to " + std::to_string(size));
  GError* error = nullptr;
  if (!gdk_pixbuf_save(scaled.get(), file.c_str(), "png", &error, nullptr)) {
    const std::string reason = error ? error->message : "unknown error";
    g_clear_error(&error);
    throw std::runtime_error(file.string() + ": " + reason);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: iconpng ART_DIR OUT_DIR SIZE...\n");
    return 2;
  }
  try {
    const std::filesystem::path artDir = argv[1], outDir = argv[2];
    std::filesystem::create_directories(outDir);
    const UniquePixbuf icon = IconPixbuf(artDir);
    for (int i = 3; i < argc; ++i) {
      const int size = std::stoi(argv[i]);
      if (size <= 0) throw std::runtime_error(std::string("not a size: ") + argv[i]);
      WritePng(icon.get(), size, outDir / ("pinewink-" + std::to_string(size) + ".png"));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "iconpng: %s\n", e.what());
    return 1;
  }
  return 0;
}
