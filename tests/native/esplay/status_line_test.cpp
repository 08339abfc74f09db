// The status line, the lines that the i key prints, how a track is named, and the volume's
// steps.
#include "esplay/status_line.h"

#include <gtest/gtest.h>

#include "esplay/report.h"
#include "esplay/volume.h"

namespace esplay {
namespace {

TEST(EsplayStatusLine, ShowsPositionLengthPlayingAndVolume) {
  struct {
    PlayState state;
    const char* line;
  } cases[] = {
      {{12000, 187000, false, 95}, "  0:12 / 3:07  playing  volume 95%"},
      {{12999, 187000, true, 100}, "  0:12 / 3:07  paused   volume 100%"},
      {{0, -1, false, 0}, "  0:00 / ?:??  playing  volume 0%"},
      {{3723000, 4000000, false, 50}, "  1:02:03 / 1:06:40  playing  volume 50%"},
      {{5000, 60000, false, std::nullopt}, "  0:05 / 1:00  playing  volume fixed"},
  };
  for (const auto& c : cases) EXPECT_EQ(StatusLine(c.state), c.line);
}

// A playing track is looked at once its shown second changes, never less than once a second,
// and often near its end; a paused one once a second (a key ends any wait at once).
TEST(EsplayStatusLine, TheNextLookComesAsTheShownSecondChangesAndOftenNearTheEnd) {
  using std::chrono::milliseconds;
  struct {
    PlayState state;
    milliseconds wait;
  } cases[] = {
      {{12000, 187000, false, 95}, milliseconds(1000)},  // just past a change: a whole second
      {{12400, 187000, false, 95}, milliseconds(605)},   // until 0:13, and a little past
      {{12999, 187000, false, 95}, milliseconds(6)},
      {{12400, -1, false, 95}, milliseconds(605)},       // no known end: the same
      {{12400, 187000, true, 95}, milliseconds(1000)},   // paused: the line stands still
      {{185900, 187000, false, 95}, milliseconds(200)},  // near the end: quick looks
      {{186900, 187000, true, 95}, milliseconds(200)},
      {{190000, 187000, false, 95}, milliseconds(200)},  // past the length, the end not seen
  };
  for (const auto& c : cases) EXPECT_EQ(UntilNextLook(c.state), c.wait) << c.state.positionMs;
}

TEST(EsplayStatusLine, APaintedLineCoversTheLongerOneBeforeIt) {
  StatusPainter painter;
  EXPECT_FALSE(painter.Showing());
  EXPECT_EQ(painter.Paint("abcdef"), "\rabcdef");
  // Three spaces wipe out the "def" left over from the line before.
  EXPECT_EQ(painter.Paint("abc"), "\rabc   ");
  // No padding here: what counts is the previous text's own length, 3, and not the 6 columns
  // written with its spaces.
  EXPECT_EQ(painter.Paint("abcd"), "\rabcd");
  EXPECT_TRUE(painter.Showing());
  EXPECT_EQ(painter.Erase(), "\r    \r");
  EXPECT_FALSE(painter.Showing());
  EXPECT_EQ(painter.Erase(), "") << "nothing shown, nothing to erase";
}

// Version 25 stands for 2.5. The last field picks the words in brackets: 0 stereo, 1 joint stereo,
// 2 dual channel, 3 mono.
TEST(EsplayStreamInfoLine, NamesVersionLayerRateChannelsAndBitrate) {
  using Info = elsounds::TElPlayer::StreamInfo;
  struct {
    Info info;
    const char* line;
  } cases[] = {
      {{44100, 2, 128, 1, 3, 1},
       "MPEG 1 layer III, 44100 Hz, 2 channels (joint stereo), 128 kbit/s"},
      {{22050, 1, 32, 2, 3, 3}, "MPEG 2 layer III, 22050 Hz, 1 channel (mono), 32 kbit/s"},
      {{11025, 2, 16, 25, 3, 0}, "MPEG 2.5 layer III, 11025 Hz, 2 channels (stereo), 16 kbit/s"},
      {{48000, 2, 192, 1, 2, 2},
       "MPEG 1 layer II, 48000 Hz, 2 channels (dual channel), 192 kbit/s"},
  };
  for (const auto& c : cases) EXPECT_EQ(StreamInfoLine(c.info), c.line);
}

TEST(EsplayTags, NameTheTrackAndAreListedUnderTheStreamInformation) {
  const TrackTags full{"Beta Song", "Alpha Band", "Gamma", "3/12", "2021", "Rock"};
  EXPECT_EQ(TrackName("b_second.mp3", full), "Alpha Band - Beta Song");
  EXPECT_EQ(TrackName("b_second.mp3", {"Beta Song", "", "Gamma"}), "Beta Song");
  EXPECT_EQ(TrackName("b_second.mp3", {"", "Alpha Band"}), "b_second.mp3");
  EXPECT_EQ(TrackName("b_second.mp3", {}), "b_second.mp3");
  EXPECT_EQ(TagLines(full),
            "Title: Beta Song\nArtist: Alpha Band\nAlbum: Gamma\nTrack: 3/12\nYear: 2021\n"
            "Genre: Rock");
  EXPECT_EQ(TagLines({"Ёлочка", "", "", "7"}), "Title: Ёлочка\nTrack: 7");
  EXPECT_EQ(TagLines({}), "No tags");
}

TEST(EsplayVolume, PercentagesMapOntoTheEnginesScaleAndStepWithinIt) {
  EXPECT_EQ(EngineVolume(100), 65535);
  EXPECT_EQ(EngineVolume(0), 0);
  // 95% of 65535 is 62258.25, which becomes the whole number 62258.
  EXPECT_EQ(EngineVolume(95), 62258);
  // Each percentage must survive the trip to the engine's scale and back, or the volume shown
  // would differ from the one set.
  for (int percent = 0; percent <= 100; ++percent)
    EXPECT_EQ(VolumePercent(EngineVolume(percent)), percent);
  EXPECT_EQ(VolumePercent(40000), 61);
  // A step is 5 points and stops at the ends: 3 going down gives 0, not -2.
  EXPECT_EQ(SteppedVolume(100, false), 95);
  EXPECT_EQ(SteppedVolume(95, true), 100);
  EXPECT_EQ(SteppedVolume(100, true), 100) << "the engine's full scale is the top";
  EXPECT_EQ(SteppedVolume(3, false), 0) << "and silence the bottom";
  EXPECT_EQ(SteppedVolume(0, false), 0);
}

}  // namespace
}  // namespace esplay
