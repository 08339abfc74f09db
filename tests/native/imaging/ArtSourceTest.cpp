// Whoever edits the text art gets told what is wrong and where, rather than a tree that is cut
// out wrongly at run time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "ArtChecks.h"
#include "ArtSource.h"

namespace {

namespace fs = std::filesystem;

class ArtSource : public testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests of this fixture do not share files.
    dir_ = fs::temp_directory_path() /
           ("artc-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& text) {
    const fs::path path = dir_ / name;
    // Binary mode keeps the line ends exactly as the test spells them. The temporary stream is
    // closed at the end of this statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  // The message of the error that reading or checking raised, or "" if none.
  template <typename F>
  static std::string ErrorOf(F&& read) {
    // Only runtime_error is turned into text; another type of exception leaves the function and
    // fails the test.
    try {
      read();
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "";
  }

  // Gives '.' index 0 and 'X' index 1, the values the picture tests expect. It writes the file
  // "p", so a test should not use that name for something it still needs.
  artc::Palette TwoColours() {
    return artc::ReadPalette(Write("p", ". 255 255 255\nX 1 134 15\n"));
  }

  fs::path dir_;
};

TEST_F(ArtSource, ReadsAPaletteWithCommentsAndATransparentEntry) {
  // Covers a comment, a blank line, words after the colour and a CR LF line end, none of which may
  // add an entry or change one.
  const artc::Palette p = artc::ReadPalette(
      Write("p", "# heading\n\n. transparent   the desktop\nX 1 134 15  dark green\r\n"));
  EXPECT_EQ(p.characters, ".X");
  // The transparent entry still takes a place in the colour list, as black; only its index, 0,
  // marks it.
  EXPECT_EQ(p.colours, (std::vector<imaging::Rgb>{imaging::kBlack, {1, 134, 15}}));
  EXPECT_EQ(p.transparent, 0);
}

TEST_F(ArtSource, ReadsAPictureRowByRow) {
  // The rows end differently on purpose, CR LF and then LF, and must both count as three columns.
  const imaging::IndexedImage image =
      artc::ReadPicture(Write("pic", ".X.\r\nXX.\n"), TwoColours(), 3, 2);
  EXPECT_EQ(image.at(1, 0), 1);
  EXPECT_EQ(image.at(0, 1), 1);
  EXPECT_EQ(image.at(2, 1), 0);
}

// Also used for pictures. The message is a fragment looked for within the error, so the directory
// in front of the file name does not matter.
struct BadPalette {
  const char* text;
  const char* message;
};

TEST_F(ArtSource, RefusesBadPalettes) {
  const BadPalette cases[] = {
      {". 255 255 255\n. 0 0 0\n", "p:2: character '.' stands for two colours"},
      {"ab 1 2 3\n", "p:1: a colour's character must be a single character"},
      {"a 1 2 256\n", "p:1: expected red, green and blue"},
      {"a 1 2\n", "p:1: expected red, green and blue"},
      {"a 1 2 x3\n", "p:1: expected red, green and blue"},
      {"a transparent\nb transparent\n", "p:2: only one colour can be transparent"},
      {"# nothing\n", "no colours"},
      {"0 0 0 0\n1 0 0 0\n2 0 0 0\n3 0 0 0\n4 0 0 0\n5 0 0 0\n6 0 0 0\n7 0 0 0\n8 0 0 0\n"
       "9 0 0 0\na 0 0 0\nb 0 0 0\nc 0 0 0\nd 0 0 0\ne 0 0 0\nf 0 0 0\ng 0 0 0\n",
       "p:17: more than 16 colours"},
  };
  for (const BadPalette& c : cases) {
    const std::string path = Write("p", c.text);
    // The palette is read a second time only to show the message when the check fails; the file is
    // still there.
    EXPECT_NE(ErrorOf([&] { artc::ReadPalette(path); }).find(c.message), std::string::npos)
        << "for " << c.text << " got: " << ErrorOf([&] { artc::ReadPalette(path); });
  }
}

TEST_F(ArtSource, RefusesBadPictures) {
  // All are read as 2 by 2 pictures. Columns in messages count from 1, so the Y at x = 1 is
  // reported as column 2.
  const BadPalette cases[] = {
      {"..\n..\n..\n", "3 rows, 2 expected"},
      {"..\n.\n", "pic:2: 1 columns, 2 expected"},
      {"..\n.Y\n", "pic:2: column 2: 'Y' is not a palette character"},
  };
  const artc::Palette palette = TwoColours();
  for (const BadPalette& c : cases) {
    const std::string path = Write("pic", c.text);
    const std::string error = ErrorOf([&] { artc::ReadPicture(path, palette, 2, 2); });
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
  }
  // The directory is made for this test and nothing writes this name, so opening it has to fail.
  EXPECT_NE(ErrorOf([&] {
              artc::ReadPicture((dir_ / "missing").string(), palette, 2, 2);
            }).find("cannot be opened"),
            std::string::npos);
}

TEST_F(ArtSource, FramesMustShareTheSilhouetteAndStartWithABackgroundRow) {
  const artc::Palette palette = TwoColours();
  // Each frame is 3 by 2 and goes through a file of its own name, which the messages then quote.
  const auto frame = [&](const std::string& name, const std::string& rows) {
    return artc::NamedPicture{name, artc::ReadPicture(Write(name, rows), palette, 3, 2)};
  };
  const artc::NamedPicture a = frame("a", "...\n.X.\n");
  // Differs from the first frame only at x = 0, y = 1, the pixel the message must name. Unlike the
  // columns in reading errors, these coordinates count from 0.
  const artc::NamedPicture b = frame("b", "...\nXX.\n");
  EXPECT_EQ(ErrorOf([&] { artc::CheckSameSilhouette({a, a}); }), "");
  EXPECT_EQ(ErrorOf([&] {
              artc::CheckSameSilhouette({a, b});
            }),
            "pixel (0, 1) is background in a but not in b: all frames must have the same outline");
  EXPECT_EQ(ErrorOf([&] { artc::CheckTopRowIsBackground(a); }), "");
  // The top row has its X at x = 1, while the frame accepted above has an empty top row.
  EXPECT_EQ(ErrorOf([&] { artc::CheckTopRowIsBackground(frame("c", ".X.\n...\n")); }),
            "c: pixel (1, 0) of the top row is not background");
}

}  // namespace
