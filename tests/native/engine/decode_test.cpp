// The engine's WAV output holds exactly the samples that the mpg123 command line decodes from the
// same file, for the kinds of file a user meets.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "support/engine_fixture.h"
#include "support/media.h"

namespace enginetest {
namespace {

using Bytes = std::vector<uint8_t>;

// Junk that holds no frame sync (no 0xFF byte), as left by broken downloads or tag debris; junk
// that happens to sync starts a different stream, which the engine then plays as well.
Bytes Junk(size_t count, uint32_t seed) {
  Bytes junk = RandomBytes(count, seed);
  // Clearing the top bit keeps every byte at 0x7F or below, so 0xFF becomes 0x7F and no frame sync
  // can arise inside the junk.
  for (uint8_t& b : junk) b &= 0x7f;
  return junk;
}

// Puts 3000 bytes of junk in front and another piece before every tenth frame. The cuts fall on
// frame starts, so each frame stays whole and the decoder only has to find its way back to the
// next one.
Bytes WithLeadingAndInnerGarbage(const Bytes& mp3) {
  std::vector<size_t> frames = FrameOffsets(mp3);
  Bytes out = Junk(3000, 11);
  size_t copied = 0;
  // `copied` marks how much of the input is already written. The first round copies up to frame 10
  // and adds 710 junk bytes, the next copies frames 10 to 19 and adds 720.
  for (size_t i = 10; i < frames.size(); i += 10) {
    out.insert(out.end(), mp3.begin() + copied, mp3.begin() + frames[i]);
    Bytes junk = Junk(700 + i, static_cast<uint32_t>(i));
    out.insert(out.end(), junk.begin(), junk.end());
    copied = frames[i];
  }
  // Writes what follows the last junk; with ten frames or fewer the loop does not run and this
  // copies the whole input.
  out.insert(out.end(), mp3.begin() + copied, mp3.end());
  return out;
}

Bytes WithPictureTag(const Bytes& mp3) {
  // The tag carries a picture of 1 MiB, so the first audio frame lies far from the start of the
  // file.
  Bytes out = Id3v2WithPicture(1 << 20);
  out.insert(out.end(), mp3.begin(), mp3.end());
  return out;
}

Bytes Truncated(const Bytes& mp3) {
  // Keeps 55 percent and 77 bytes more, so the cut is unlikely to meet a frame border: 48000 bytes
  // become 26477. The input must be at least a few hundred bytes long, or the end would pass its
  // own end.
  return Bytes(mp3.begin(), mp3.begin() + mp3.size() * 55 / 100 + 77);
}

// An APEv2 tag (header, one item, footer) and an ID3v1 tag after the audio.
Bytes WithTrailingTags(const Bytes& mp3) {
  // APE tags store numbers with the lowest byte first: 2000 is written as D0 07 00 00.
  auto le32 = [](Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  Bytes item;
  // An item is the value's length, its flags, the key, a zero byte and the value. Here that is 4 +
  // 4 + 5 + 1 + 5 = 19 bytes, and the 5 must match the length of "Pines".
  le32(item, 5), le32(item, 0);
  for (char c : std::string("Title")) item.push_back(static_cast<uint8_t>(c));
  item.push_back(0);
  for (char c : std::string("Pines")) item.push_back(static_cast<uint8_t>(c));
  auto apeBlock = [&](uint32_t flags) {
    Bytes b = {'A', 'P', 'E', 'T', 'A', 'G', 'E', 'X'};
    // The size field counts the items and the footer but not the header, so both blocks say 19 +
    // 32 = 51. The eight reserved zero bytes added below bring the block to its fixed 32 bytes.
    le32(b, 2000), le32(b, static_cast<uint32_t>(item.size() + 32)), le32(b, 1), le32(b, flags);
    b.resize(b.size() + 8, 0);
    return b;
  };
  Bytes out = mp3;
  // The top bit says that the tag has a header, and bit 29 marks the block which is that header;
  // this is the only difference between the two.
  Bytes header = apeBlock(0xA0000000u), footer = apeBlock(0x80000000u);
  out.insert(out.end(), header.begin(), header.end());
  out.insert(out.end(), item.begin(), item.end());
  out.insert(out.end(), footer.begin(), footer.end());
  // An ID3v1 tag is recognised by "TAG" exactly 128 bytes before the end of the file, so it has to
  // come last.
  Bytes id3v1(128, 0);
  std::memcpy(id3v1.data(), "TAGPinewink", 11);
  out.insert(out.end(), id3v1.begin(), id3v1.end());
  return out;
}

struct DecodeCase {
  const char* name;
  ToneRecipe tone;
  // Changes the encoded file before either decoder sees it; null leaves it as the encoder wrote
  // it.
  std::function<Bytes(const Bytes&)> transform;
};

// Lets gtest print a case by its name in place of a dump of its bytes.
std::ostream& operator<<(std::ostream& out, const DecodeCase& c) {
  return out << c.name;
}

class DecodeMatchesReference : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeMatchesReference, SameSamplesAsMpg123) {
  const DecodeCase& c = GetParam();
  if (!HaveTool("sox") || !HaveTool(c.tone.encoder) || !HaveTool("mpg123"))
    GTEST_SKIP() << "needs sox, " << c.tone.encoder << " and mpg123";
  TempDir dir;
  ASSERT_TRUE(MakeTone(c.tone, dir.File("tone.wav"), dir.File("plain.mp3")));
  Bytes mp3 = ReadFile(dir.File("plain.mp3"));
  if (c.transform) mp3 = c.transform(mp3);
  // Both decoders read this one file, so any damage done by the transform is the same for both.
  WriteFile(dir.File("input.mp3"), mp3);

  WavData reference = ReferenceDecode(dir.File("input.mp3"), dir.File("reference.wav"));
  ASSERT_TRUE(reference.valid) << "mpg123 could not decode the test file";
  // Two empty results would compare as equal and prove nothing.
  ASSERT_FALSE(reference.pcm.empty());

  ASSERT_TRUE(DecodeToWav(dir.File("input.mp3"), dir.File("engine.wav")));
  WavData decoded = ReadWav(dir.File("engine.wav"));
  ASSERT_TRUE(decoded.valid) << "the engine's WAV file is not complete";
  EXPECT_EQ(decoded.rate, reference.rate);
  EXPECT_EQ(decoded.channels, reference.channels);
  EXPECT_EQ(decoded.bits, 16);
  // Stops at a wrong length, so that the next check can only mean differing samples.
  ASSERT_EQ(decoded.pcm.size(), reference.pcm.size());
  EXPECT_TRUE(decoded.pcm == reference.pcm) << "same length, different samples";
}

ToneRecipe Tone(int rate, int channels, const char* lame, double seconds = 3.0) {
  ToneRecipe recipe;
  recipe.rate = rate, recipe.channels = channels, recipe.lameOptions = lame,
  recipe.seconds = seconds;
  return recipe;
}

// The options go to twolame here, although they travel in the field named for lame.
ToneRecipe LayerII(int rate, int channels, const char* options) {
  ToneRecipe recipe = Tone(rate, channels, options);
  recipe.encoder = "twolame";
  return recipe;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DecodeMatchesReference,
    ::testing::Values(DecodeCase{"cbr_44k_stereo", Tone(44100, 2, "-b 128"), nullptr},
                      DecodeCase{"vbr_44k_stereo", Tone(44100, 2, "-V 2"), nullptr},
                      DecodeCase{"cbr_48k_stereo", Tone(48000, 2, "-b 192"), nullptr},
                      DecodeCase{"mpeg2_22k_mono", Tone(22050, 1, "-b 48"), nullptr},
                      DecodeCase{"mpeg25_8k_mono", Tone(8000, 1, "-b 16"), nullptr},
                      DecodeCase{"mpeg25_11k_vbr_stereo", Tone(11025, 2, "-V 5"), nullptr},
                      DecodeCase{"id3v2_large_picture", Tone(44100, 2, "-b 128"), WithPictureTag},
                      DecodeCase{"garbage_before_and_between", Tone(44100, 2, "-b 128"),
                                 WithLeadingAndInnerGarbage},
                      DecodeCase{"truncated_mid_frame", Tone(44100, 2, "-V 4"), Truncated},
                      DecodeCase{"ape_and_id3v1_tags", Tone(32000, 2, "-b 96"), WithTrailingTags},
                      DecodeCase{"layer2_48k_stereo", LayerII(48000, 2, "-b 192"), nullptr},
                      DecodeCase{"layer2_mpeg2_22k_mono", LayerII(22050, 1, "-b 64"), nullptr},
                      DecodeCase{"layer2_truncated", LayerII(44100, 2, "-b 160"), Truncated}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

// What ESGetInfo1/2 and ESGetSize report for a file matches how it was made.
struct InfoCase {
  const char* name;
  ToneRecipe tone;
  // As the cases show, version 25 stands for MPEG 2.5, and the channel mode is 0 for plain stereo,
  // 1 for joint stereo and 3 for mono. The bitrate is in kbit/s, as in the encoder's -b option.
  int32_t version, layer, channelMode, bitrate;  // bitrate 0: not checked (VBR)
};

class StreamInfoReported : public ::testing::TestWithParam<InfoCase> {};

TEST_P(StreamInfoReported, FromTheStream) {
  const InfoCase& c = GetParam();
  if (!HaveTool("sox") || !HaveTool(c.tone.encoder) || !HaveTool("mpg123"))
    GTEST_SKIP() << "needs sox, " << c.tone.encoder << " and mpg123";
  TempDir dir;
  ASSERT_TRUE(MakeTone(c.tone, dir.File("t.wav"), dir.File("t.mp3")));
  WavData reference = ReferenceDecode(dir.File("t.mp3"), dir.File("reference.wav"));
  ASSERT_TRUE(reference.valid);
  // Two bytes a sample: one second of 8000 Hz mono is 16000 bytes, so 8000 frames and 1000 ms.
  // Working in double keeps the fraction that whole numbers would cut off.
  double referenceMs = reference.pcm.size() / (2.0 * c.tone.channels) * 1000 / c.tone.rate;
  EngineHandle h;
  ASSERT_TRUE(Engine().ESSetInputName(h, dir.File("t.mp3").c_str()));
  ASSERT_TRUE(Engine().ESOpen(h));
  // The mode starts at -1 because 0 is a real answer, plain stereo, and could not show that
  // nothing was written.
  int32_t rate = 0, channels = 0, bitrate = 0, version = 0, layer = 0, mode = -1, ms = 0;
  // The three queries are made right after ESOpen: no stream has been started and no sound decoded
  // by ESPlay.
  ASSERT_TRUE(Engine().ESGetInfo1(h, &rate, &channels, &bitrate));
  ASSERT_TRUE(Engine().ESGetInfo2(h, &version, &layer, &mode));
  ASSERT_TRUE(Engine().ESGetSize(h, &ms));
  EXPECT_EQ(rate, c.tone.rate);
  EXPECT_EQ(channels, c.tone.channels);
  EXPECT_EQ(version, c.version);
  EXPECT_EQ(layer, c.layer);
  EXPECT_EQ(mode, c.channelMode);
  if (c.bitrate) {
    EXPECT_EQ(bitrate, c.bitrate);
  }
  // Also holds for the VBR case, whose exact figure is left open but which must still report some
  // bitrate.
  EXPECT_GT(bitrate, 0);
  // The engine reports whole milliseconds, so one of difference is allowed for rounding.
  EXPECT_NEAR(ms, referenceMs, 1) << "the length that decodes";
}

INSTANTIATE_TEST_SUITE_P(
    Files, StreamInfoReported,
    ::testing::Values(InfoCase{"mpeg1_joint", Tone(44100, 2, "-b 128"), 1, 3, 1, 128},
                      InfoCase{"mpeg1_plain_stereo", Tone(48000, 2, "-m s -b 160"), 1, 3, 0, 160},
                      InfoCase{"mpeg2_mono", Tone(22050, 1, "-b 32"), 2, 3, 3, 32},
                      InfoCase{"mpeg25_mono", Tone(8000, 1, "-b 16"), 25, 3, 3, 16},
                      InfoCase{"vbr", Tone(44100, 2, "-V 3"), 1, 3, 1, 0},
                      InfoCase{"layer2_stereo", LayerII(48000, 2, "-m s -b 192"), 1, 2, 0, 192},
                      InfoCase{"layer2_mpeg2_mono", LayerII(24000, 1, "-b 64"), 2, 2, 3, 64}),
    [](const ::testing::TestParamInfo<InfoCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enginetest
