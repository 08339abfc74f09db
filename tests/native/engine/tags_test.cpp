// ESGetTag: the tags of files made in the test, by lame and byte by byte, read back exactly in
// every ID3 version and text encoding; the cover's bytes as the tag holds them; and a tag that
// is huge, cut short or lying about its size never keeps the file from playing.
#include <gtest/gtest.h>

#include <functional>

#include "support/engine_fixture.h"
#include "support/id3_writer.h"
#include "support/media.h"

namespace enginetest {
namespace {

using Bytes = std::vector<uint8_t>;

// One field through the two-call query; "<query failed>" when either call fails.
std::string TagOf(ESHandle h, int32_t field) {
  int32_t length = -1;
  if (!Engine().ESGetTag(h, field, nullptr, &length) || length < 0) return "<query failed>";
  std::string value(static_cast<size_t>(length) + 1, '\0');
  int32_t capacity = length + 1;
  if (!Engine().ESGetTag(h, field, value.data(), &capacity)) return "<query failed>";
  value.resize(static_cast<size_t>(length));
  return value;
}

std::string AsText(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

struct Expected {
  std::string title, artist, album, track, year, genre, picture;
};

struct TagCase {
  const char* name;
  // Writes the tagged file at `mp3`, from the plain tone at `tone` (or with lame from `wav`).
  std::function<bool(const TempDir& dir, const std::string& wav, const std::string& tone,
                     const std::string& mp3)>
      make;
  Expected expected;
};

std::ostream& operator<<(std::ostream& out, const TagCase& c) {
  return out << c.name;
}

// The tone with a tag of bytes in front.
auto Prefixed(std::function<Bytes()> tag) {
  return
      [tag](const TempDir&, const std::string&, const std::string& tone, const std::string& mp3) {
        Bytes out = tag();
        const Bytes audio = ReadFile(tone);
        out.insert(out.end(), audio.begin(), audio.end());
        WriteFile(mp3, out);
        return true;
      };
}

auto Lame(std::string options) {
  return [options](const TempDir& dir, const std::string& wav, const std::string&,
                   const std::string& mp3) {
    WriteFile(dir.File("cover.png"), TinyPng());
    const std::string command = "cd '" + dir.Path() + "' && lame --quiet -b 128 " + options + " '" +
                                wav + "' '" + mp3 + "'";
    return Run(command) == 0;
  };
}

// An ID3v1.1 tag of 128 bytes: Latin-1 texts, the track number after a zero in the comment.
Bytes Id3v1(const std::string& latin1Title, uint8_t track, uint8_t genre) {
  Bytes tag(128, 0);
  std::copy_n("TAG", 3, tag.begin());
  std::copy(latin1Title.begin(), latin1Title.end(), tag.begin() + 3);
  std::copy_n("Old Band", 8, tag.begin() + 33);
  tag[125] = 0, tag[126] = track, tag[127] = genre;
  return tag;
}

const TagCase kTagCases[] = {
    {"LameId3v2WithCover",
     Lame("--tt 'Beta Song' --ta 'Alpha Band' --tl 'Gamma Album' --tn 3/12 --ty 2021 "
          "--tg Rock --ti cover.png"),
     {"Beta Song", "Alpha Band", "Gamma Album", "3/12", "2021", "Rock", AsText(TinyPng())}},
    {"LameId3v1Only",
     Lame("--id3v1-only --tt 'Short One' --ta 'Old Band' --tl 'Tape' --tn 5 --ty 1999 --tg Jazz"),
     {"Short One", "Old Band", "Tape", "5", "1999", "Jazz", ""}},
    {"Id3v23Utf16CyrillicAndCjk",
     Prefixed([] {
       return Id3v2Tag(3, {TextFrame("TIT2", TextEncoding::kUtf16, "Песня о ёлке"),
                           TextFrame("TPE1", TextEncoding::kUtf16, "松の木楽団"),
                           TextFrame("TALB", TextEncoding::kUtf16, "Зимний альбом 冬"),
                           TextFrame("TRCK", TextEncoding::kLatin1, "7/9"),
                           TextFrame("TYER", TextEncoding::kLatin1, "2003"),
                           TextFrame("TCON", TextEncoding::kLatin1, "(17)")});
     }),
     {"Песня о ёлке", "松の木楽団", "Зимний альбом 冬", "7/9", "2003", "Rock", ""}},
    {"Id3v24Utf8TwoArtistsAndFrontCoverSecond",
     Prefixed([] {
       return Id3v2Tag(4, {TextFrame("TIT2", TextEncoding::kUtf8, "Ёлочка 雪"),
                           TextFrame("TPE1", TextEncoding::kUtf8, std::string("Анна\0李明", 15)),
                           TextFrame("TALB", TextEncoding::kUtf8, "Мороз"),
                           TextFrame("TRCK", TextEncoding::kUtf8, "11"),
                           TextFrame("TDRC", TextEncoding::kUtf8, "2024-12-24"),
                           TextFrame("TCON", TextEncoding::kUtf8, "Folk"),
                           PictureFrame(0, "image/png", Bytes{'o', 't', 'h', 'e', 'r'}),
                           PictureFrame(3, "image/png", TinyPng())});
     }),
     {"Ёлочка 雪", "Анна / 李明", "Мороз", "11", "2024-12-24", "Folk", AsText(TinyPng())}},
    // libmpg123 keeps the pictures of ID3v2.3 and 2.4 only: ID3v2.2's PIC gives no cover.
    {"Id3v22Latin1",
     Prefixed([] {
       return Id3v2Tag(2, {TextFrame("TT2", TextEncoding::kLatin1, "Café Noël"),
                           TextFrame("TP1", TextEncoding::kLatin1, "Zoë"),
                           TextFrame("TAL", TextEncoding::kLatin1, "Öl"),
                           TextFrame("TRK", TextEncoding::kLatin1, "2"),
                           PictureFrame(4, "image/png", TinyPng(), 2)});
     }),
     {"Café Noël", "Zoë", "Öl", "2", "", "", ""}},
    {"Id3v1AfterTheAudioFillsWhatId3v2Lacks",
     [](const TempDir&, const std::string&, const std::string& tone, const std::string& mp3) {
       Bytes out = Id3v2Tag(3, {TextFrame("TIT2", TextEncoding::kLatin1, "From v2")});
       const Bytes audio = ReadFile(tone);
       out.insert(out.end(), audio.begin(), audio.end());
       const Bytes v1 = Id3v1("From v1 \xE9t\xE9", 4, 8);
       out.insert(out.end(), v1.begin(), v1.end());
       WriteFile(mp3, out);
       return true;
     },
     {"From v2", "Old Band", "", "4", "", "Jazz", ""}},
    {"Untagged", Prefixed([] { return Bytes{}; }), {}},
};

class TagsReadBack : public ::testing::TestWithParam<TagCase> {
 protected:
  void SetUp() override {
    if (!HaveTool("sox") || !HaveTool("lame")) GTEST_SKIP() << "needs sox and lame";
    ToneRecipe tone;
    tone.seconds = 1;
    ASSERT_TRUE(MakeTone(tone, dir.File("t.wav"), dir.File("tone.mp3")));
  }
  TempDir dir;
};

TEST_P(TagsReadBack, Exactly) {
  const TagCase& c = GetParam();
  const std::string mp3 = dir.File("tagged.mp3");
  ASSERT_TRUE(c.make(dir, dir.File("t.wav"), dir.File("tone.mp3"), mp3));
  EngineHandle h;
  ASSERT_TRUE(Engine().ESSetInputName(h, mp3.c_str()));
  ASSERT_TRUE(Engine().ESOpen(h)) << "error " << Engine().ESLastError(h);
  EXPECT_EQ(TagOf(h, ES_TAG_TITLE), c.expected.title);
  EXPECT_EQ(TagOf(h, ES_TAG_ARTIST), c.expected.artist);
  EXPECT_EQ(TagOf(h, ES_TAG_ALBUM), c.expected.album);
  EXPECT_EQ(TagOf(h, ES_TAG_TRACK), c.expected.track);
  EXPECT_EQ(TagOf(h, ES_TAG_YEAR), c.expected.year);
  EXPECT_EQ(TagOf(h, ES_TAG_GENRE), c.expected.genre);
  EXPECT_TRUE(TagOf(h, ES_TAG_PICTURE) == c.expected.picture)
      << "picture of " << TagOf(h, ES_TAG_PICTURE).size() << " bytes, expected "
      << c.expected.picture.size();
}

INSTANTIATE_TEST_SUITE_P(Files, TagsReadBack, ::testing::ValuesIn(kTagCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The entry's own rules: nothing to read while closed or for a field it does not know, the
// second call refused for a capacity too small, and the last error left as it was.
TEST(TagEntry, RefusesWhatItCannotAnswerAndKeepsTheLastError) {
  if (!HaveTool("sox") || !HaveTool("lame")) GTEST_SKIP() << "needs sox and lame";
  TempDir dir;
  ASSERT_TRUE(enginetest::Run("cd '" + dir.Path() +
                              "' && sox -n -r 44100 -c 2 t.wav synth 0.5 sine 440 && " +
                              "lame --quiet --tt Pines t.wav t.mp3") == 0);
  EngineHandle h;
  int32_t length = 0;
  EXPECT_FALSE(Engine().ESGetTag(h, ES_TAG_TITLE, nullptr, &length)) << "closed";
  EXPECT_FALSE(Engine().ESGetTag(0, ES_TAG_TITLE, nullptr, &length)) << "bad handle";
  ASSERT_TRUE(Engine().ESPlay(h) == 0);  // a failure of ES_ERR_MODE to keep
  ASSERT_EQ(Engine().ESLastError(h), ES_ERR_MODE);
  ASSERT_TRUE(Engine().ESSetInputName(h, dir.File("t.mp3").c_str()));
  ASSERT_TRUE(Engine().ESOpen(h));
  EXPECT_FALSE(Engine().ESGetTag(h, ES_TAG_PICTURE + 1, nullptr, &length)) << "unknown field";
  EXPECT_FALSE(Engine().ESGetTag(h, -1, nullptr, &length)) << "unknown field";
  EXPECT_FALSE(Engine().ESGetTag(h, ES_TAG_TITLE, nullptr, nullptr)) << "no length";
  ASSERT_TRUE(Engine().ESGetTag(h, ES_TAG_TITLE, nullptr, &length));
  ASSERT_EQ(length, 5);
  char small[5] = {'x', 'x', 'x', 'x', 'x'};
  int32_t capacity = 5;
  EXPECT_FALSE(Engine().ESGetTag(h, ES_TAG_TITLE, small, &capacity)) << "no room for the zero";
  EXPECT_EQ(std::string(small, 5), "xxxxx") << "a refused call writes nothing";
  EXPECT_EQ(Engine().ESLastError(h), ES_ERR_MODE) << "reading tags changed the last error";
  Engine().ESClose(h);
  EXPECT_FALSE(Engine().ESGetTag(h, ES_TAG_TITLE, nullptr, &length)) << "closed again";
}

bool IsUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : 3;
    if ((c >= 0x80 && c < 0xC2) || c > 0xF4 || i + extra >= text.size() + (extra ? 0 : 1))
      return false;
    for (size_t k = 0; k < extra; ++k)
      if ((static_cast<unsigned char>(text[++i]) & 0xC0) != 0x80) return false;
  }
  return true;
}

// Two artist frames, the second shorter than the first (a file the fuzz target found):
// libmpg123 leaves the first one's tail behind the second, bytes that are no UTF-8. What the
// entry hands out is UTF-8 all the same.
TEST(TagEntry, HandsOutUtf8WhateverTheTagHolds) {
  if (!HaveTool("sox") || !HaveTool("lame")) GTEST_SKIP() << "needs sox and lame";
  TempDir dir;
  ToneRecipe tone;
  tone.seconds = 1;
  ASSERT_TRUE(MakeTone(tone, dir.File("t.wav"), dir.File("tone.mp3")));
  Bytes file = Id3v2Tag(3, {TextFrame("TPE1", TextEncoding::kUtf16, "Ёлка"),
                            TextFrame("TPE1", TextEncoding::kUtf16, "柾")});
  const Bytes audio = ReadFile(dir.File("tone.mp3"));
  file.insert(file.end(), audio.begin(), audio.end());
  WriteFile(dir.File("two.mp3"), file);
  EngineHandle h;
  ASSERT_TRUE(Engine().ESSetInputName(h, dir.File("two.mp3").c_str()));
  ASSERT_TRUE(Engine().ESOpen(h));
  const std::string artist = TagOf(h, ES_TAG_ARTIST);
  EXPECT_NE(artist, "<query failed>");
  EXPECT_TRUE(IsUtf8(artist)) << artist;
}

struct PlayCase {
  const char* name;
  std::function<Bytes(const Bytes& audio)> make;
};

std::ostream& operator<<(std::ostream& out, const PlayCase& c) {
  return out << c.name;
}

Bytes Joined(Bytes first, const Bytes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

const PlayCase kPlayCases[] = {
    // 10 MB of bytes that are no picture at all, in front of the audio.
    {"TenMegabyteJunkPicture",
     [](const Bytes& audio) {
       return Joined(Id3v2Tag(3, {TextFrame("TIT2", TextEncoding::kLatin1, "Big"),
                                  PictureFrame(3, "image/jpeg", RandomBytes(10 << 20, 3))}),
                     audio);
     }},
    // A frame whose size runs past the end of its tag.
    {"FrameLongerThanItsTag",
     [](const Bytes& audio) {
       Bytes tag = Id3v2Tag(3, {TextFrame("TIT2", TextEncoding::kLatin1, "Cut short here")});
       tag[10 + 7] = 0x7F;  // the frame's size, low byte
       return Joined(tag, audio);
     }},
    // A tag cut off in the middle of a frame, the audio right after.
    {"TruncatedTag",
     [](const Bytes& audio) {
       Bytes tag = Id3v2Tag(3, {TextFrame("TIT2", TextEncoding::kUtf16, "Truncated title"),
                                TextFrame("TPE1", TextEncoding::kUtf16, "Nobody")});
       tag.resize(tag.size() - 9);
       const Bytes header = Id3v2Tag(3, {}, static_cast<int64_t>(tag.size() - 10));
       std::copy(header.begin(), header.end(), tag.begin());
       tag.resize(tag.size() - 4);  // the claimed size now reaches 4 bytes into the audio
       return Joined(tag, audio);
     }},
    // A tag that says it is larger than the whole file.
    {"TagClaimsMoreThanTheFile",
     [](const Bytes& audio) {
       return Joined(Id3v2Tag(3, {TextFrame("TIT2", TextEncoding::kLatin1, "Liar")},
                              static_cast<int64_t>(audio.size()) * 4),
                     audio);
     }},
};

class TagsNeverStopPlayback : public ::testing::TestWithParam<PlayCase> {};

TEST_P(TagsNeverStopPlayback, AndTheWholeToneIsHeard) {
  if (!HaveTool("sox") || !HaveTool("lame")) GTEST_SKIP() << "needs sox and lame";
  TempDir dir;
  ToneRecipe tone;
  tone.seconds = 1;
  ASSERT_TRUE(MakeTone(tone, dir.File("t.wav"), dir.File("tone.mp3")));
  WriteFile(dir.File("odd.mp3"), GetParam().make(ReadFile(dir.File("tone.mp3"))));
  ASSERT_TRUE(DecodeToWav(dir.File("odd.mp3"), dir.File("odd.wav")));
  const WavData heard = ReadWav(dir.File("odd.wav"));
  ASSERT_TRUE(heard.valid);
  const double seconds = static_cast<double>(heard.pcm.size()) / (44100.0 * 4);
  EXPECT_NEAR(seconds, 1.0, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Files, TagsNeverStopPlayback, ::testing::ValuesIn(kPlayCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enginetest
