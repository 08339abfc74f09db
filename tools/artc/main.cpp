// artc: compiles the tree's text art into the program's resources.
//
//   artc ART_DIR OUT_DIR
//
// reads tree.palette, frame1.txt to frame4.txt, icon.palette and icon.txt from ART_DIR, checks
// them, and writes to OUT_DIR: BITMAP_1.bmp to BITMAP_4.bmp (for the resource script),
// MAINICON.ico, TREE_OUTLINE.bin (the outline blob) and ArtData.cpp (all of them as data for
// art::Find). Prints what it made; any problem is reported with its file and line and makes it
// exit 1.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ArtChecks.h"
#include "ArtSource.h"
#include "ResourceTable.h"
#include "imaging/Dib.h"
#include "imaging/Icon.h"
#include "imaging/Outline.h"
#include "imaging/RegionBlob.h"

namespace {

// Sources must match these sizes exactly: ReadPicture refuses a row or column too many or too few.
constexpr int kFrameWidth = 77;
constexpr int kFrameHeight = 150;
constexpr int kFrameCount = 4;
constexpr int kIconSide = 32;
// The error message in ReadFrames spells this number out, so the two must change together.
constexpr size_t kTreePaletteSize = 12;

namespace fs = std::filesystem;

// One check after the write is enough for a failed open too, since the stream stays in its failed
// state. Binary mode keeps newline bytes in the images from being translated.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out) throw std::runtime_error(path.string() + ": cannot be written");
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// All frames share one palette, so an index means the same colour in each of them.
std::vector<artc::NamedPicture> ReadFrames(const fs::path& artDir) {
  const artc::Palette palette = artc::ReadPalette((artDir / "tree.palette").string());
  if (palette.colours.size() != kTreePaletteSize || palette.transparent) {
    throw std::runtime_error("tree.palette: the frames need exactly 12 colours, none transparent");
  }
  std::vector<artc::NamedPicture> frames;
  for (int i = 1; i <= kFrameCount; ++i) {
    const std::string file = "frame" + std::to_string(i) + ".txt";
    frames.push_back(
        {file, artc::ReadPicture((artDir / file).string(), palette, kFrameWidth, kFrameHeight)});
  }
  // Testing the first frame's top row is enough: the next check holds the other frames to the same
  // background pixels.
  artc::CheckTopRowIsBackground(frames.front());
  artc::CheckSameSilhouette(frames);
  return frames;
}

// The transparent index is required, as the encoder is given it along with the picture; the test
// also makes the dereference at the end valid.
std::vector<uint8_t> CompileIcon(const fs::path& artDir) {
  const artc::Palette palette = artc::ReadPalette((artDir / "icon.palette").string());
  if (!palette.transparent) {
    throw std::runtime_error("icon.palette: one colour must be \"transparent\"");
  }
  const imaging::IndexedImage icon =
      artc::ReadPicture((artDir / "icon.txt").string(), palette, kIconSide, kIconSide);
  return imaging::EncodeIcon(icon, *palette.transparent);
}

// The frames are read and checked before the output folder is created, so a bad frame leaves
// nothing written. The icon is compiled only after the bitmaps are on disk.
void Run(const fs::path& artDir, const fs::path& outDir) {
  const std::vector<artc::NamedPicture> frames = ReadFrames(artDir);
  fs::create_directories(outDir);

  std::vector<artc::NamedBytes> resources;
  for (int i = 0; i < kFrameCount; ++i) {
    const std::string name = "BITMAP_" + std::to_string(i + 1);
    // The same encoded bytes go two ways: wrapped as a BMP file for the disk, and bare into the
    // resource table. The move into the table must stay last, as it empties the vector.
    std::vector<uint8_t> dib = imaging::EncodeDib(frames[static_cast<size_t>(i)].picture);
    WriteFile(outDir / (name + ".bmp"), imaging::WrapAsBmpFile(dib));
    resources.push_back({name, std::move(dib)});
  }

  std::vector<uint8_t> icon = CompileIcon(artDir);
  WriteFile(outDir / "MAINICON.ico", icon);
  resources.push_back({"MAINICON", std::move(icon)});

  // The first frame can stand for all, because ReadFrames has already checked that their
  // silhouettes agree.
  const std::vector<imaging::Rect> outline = imaging::ComputeOutline(frames.front().picture);
  std::vector<uint8_t> blob = imaging::EncodeRegionBlob(outline);
  WriteFile(outDir / "TREE_OUTLINE.bin", blob);
  // Taken before the move below, for the summary printed at the end.
  const size_t blobSize = blob.size();
  resources.push_back({"TREE_OUTLINE", std::move(blob)});

  // Has to follow every push_back above, since the table carries only what has been gathered by
  // then.
  WriteFile(outDir / "ArtData.cpp", artc::ResourceTableSource(resources));

  const imaging::Rect bound = imaging::BoundingBox(outline);
  std::printf(
      "artc: outline of %zu rectangles covering %lld of %d pixels, bounds (%d, %d, %d, %d), "
      "blob %zu bytes\n",
      outline.size(), static_cast<long long>(imaging::CoveredArea(outline)),
      kFrameWidth * kFrameHeight, bound.left, bound.top, bound.right, bound.bottom, blobSize);
  // b starts after a, so each pair is compared once: 1-2, 1-3, 1-4, 2-3, 2-4 and 3-4 for four
  // frames.
  std::printf("artc: pixels that change between frames:");
  for (int a = 0; a < kFrameCount; ++a) {
    for (int b = a + 1; b < kFrameCount; ++b) {
      std::printf(" %d-%d: %d", a + 1, b + 1,
                  artc::CountDifferentPixels(frames[static_cast<size_t>(a)].picture,
                                             frames[static_cast<size_t>(b)].picture));
    }
  }
  std::printf("\n");
}

}  // namespace

// Exit code 2 means wrong usage and 1 a failed run, so a build script can tell them apart.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: artc ART_DIR OUT_DIR\n");
    return 2;
  }
  try {
    Run(argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "artc: %s\n", e.what());
    return 1;
  }
  return 0;
}
