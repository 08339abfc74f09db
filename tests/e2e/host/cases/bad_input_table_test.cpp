// Input a user can hand the program, good and bad, on the real program under Wine: each case
// ends in normal play of what is decodable or in the error box with its message, and afterwards
// the program still answers (the tree twinkles, the menu opens, a good file plays next).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <iostream>
#include <ostream>

#include "harness/environment.h"
#include "harness/file_holder.h"
#include "harness/heard_tones.h"
#include "harness/media.h"
#include "harness/pinewink_app.h"
#include "harness/responsiveness_probe.h"
#include "harness/sink_recorder.h"
#include "harness/wine_paths.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr unsigned kVkRight = 0x27;
constexpr double kTonePitch = 440;
constexpr double kGoodNextPitch = 1000;  // the good file after each case, told apart by pitch

// ID3v2.3 tag holding one picture frame of `pictureBytes` bytes.
std::string Id3TagWithPicture(size_t pictureBytes) {
  std::string frame;
  frame += '\0';  // text encoding of the description
  frame += "image/jpeg";
  frame += '\0';
  frame += '\3';  // front cover
  frame += '\0';  // empty description
  frame += RandomBytes(pictureBytes, 7);
  auto bigEndian = [](size_t value, bool syncSafe) {
    std::string bytes(4, '\0');
    for (int i = 3; i >= 0; --i) {
      bytes[i] = static_cast<char>(value & (syncSafe ? 0x7f : 0xff));
      value >>= syncSafe ? 7 : 8;
    }
    return bytes;
  };
  std::string body = "APIC" + bigEndian(frame.size(), false) + std::string(2, '\0') + frame;
  return std::string("ID3\3\0\0", 6) + bigEndian(body.size(), true) + body;
}

// A damaged frame that the decoder drops is a short silence inside one sound.
std::vector<HeardTone> WithoutDropouts(std::vector<HeardTone> tones) {
  for (size_t i = 1; i < tones.size();) {
    if (tones[i].start - tones[i - 1].end < 0.2 &&
        SamePitch(tones[i].frequency, tones[i - 1].frequency)) {
      tones[i - 1].end = tones[i].end;
      tones.erase(tones.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  return tones;
}

// What a case leaves for the user to choose: a file for "Play File", or the C:\deskjet folder
// for "MusicBox" (chooseFolder), where the browser opens.
struct Prepared {
  fs::path file;
  bool chooseFolder = false;
  int subfolderDepth = 0;  // in the browser, from C:\deskjet down through first subfolders
  bool heldByAnotherProgram = false;
};

struct Expected {
  std::vector<double> pitches;  // heard in this order (an empty list: nothing is heard)
  std::string message;          // the error box's text, or empty: no box
  double minimumSeconds = 0.3;  // of the first tone heard
};

struct BadInput {
  const char* name;
  std::function<Prepared(const fs::path& files, const fs::path& deskjet)> prepare;
  Expected expected;
  // Runs once the first sound is heard, for inputs that change while playing.
  std::function<void(const Prepared&)> whilePlaying = {};
  // Runs in the folder browser just before OK, for folders that change after the choice.
  std::function<void(const Prepared&)> beforeConfirm = {};
  // Measures how long choosing the folder blocks the program's message loop.
  bool measureFreeze = false;
  // Why the case cannot be made here, if it cannot.
  std::function<std::string()> cannotRun = [] { return std::string(); };
};

Prepared ToneNamed(const fs::path& folder, const std::string& name) {
  MakeToneMp3(folder / name, kTonePitch, 1.0);
  return {folder / name};
}

Prepared BytesNamed(const fs::path& folder, const std::string& name, const std::string& bytes) {
  WriteFile(folder / name, bytes);
  return {folder / name};
}

const BadInput kCases[] = {
    {"EmptyMp3",
     [](auto& files, auto&) { return BytesNamed(files, "empty.mp3", ""); },
     {{}, "Input stream failure."}},
    {"RandomBytesNamedMp3",
     [](auto& files, auto&) { return BytesNamed(files, "noise.mp3", RandomBytes(200000)); },
     {{}, "Input stream failure."}},
    {"WavRenamedMp3",
     [](auto& files, auto&) {
       MakeToneWav(files / "wave.wav", kTonePitch, 1.0);
       fs::rename(files / "wave.wav", files / "wave.mp3");
       return Prepared{files / "wave.mp3"};
     },
     {{}, "Input stream failure."}},
    {"TruncatedMp3",
     [](auto& files, auto&) {
       MakeToneMp3(files / "whole.mp3", kTonePitch, 2.0);
       std::string whole = ReadFile(files / "whole.mp3");
       return BytesNamed(files, "half.mp3", whole.substr(0, whole.size() / 2));
     },
     {{kTonePitch}, "", 0.8}},
    {"FiveMegabytePictureTag",
     [](auto& files, auto&) {
       MakeToneMp3(files / "plain.mp3", kTonePitch, 1.0);
       return BytesNamed(files, "pictured.mp3",
                         Id3TagWithPicture(5 << 20) + ReadFile(files / "plain.mp3"));
     },
     {{kTonePitch}, "", 0.9}},
    {"GarbageBetweenFrames",
     [](auto& files, auto&) {
       MakeToneMp3(files / "clean.mp3", kTonePitch, 2.0);
       std::string clean = ReadFile(files / "clean.mp3");
       size_t middle = clean.size() / 2;
       return BytesNamed(files, "dirty.mp3",
                         clean.substr(0, middle) + RandomBytes(3000, 3) + clean.substr(middle));
     },
     {{kTonePitch}, "", 1.5}},
    {"Mpeg25At8kHz",
     [](auto& files, auto&) {
       MakeToneWav(files / "low.wav", kTonePitch, 1.0);
       CommandResult lame = Run({"lame", "--quiet", "--resample", "8", "-b", "8",
                                 (files / "low.wav").string(), (files / "low.mp3").string()});
       if (!lame.Succeeded()) throw std::runtime_error("lame failed: " + lame.err);
       return Prepared{files / "low.mp3"};
     },
     {{kTonePitch}, "", 0.9}},
    {"FolderNamedLikeAnMp3BesideTheFiles",
     [](auto&, auto& deskjet) {
       MakeToneMp3(deskjet / "a.mp3", kTonePitch, 1.0);
       fs::create_directories(deskjet / "b.mp3");
       MakeToneMp3(deskjet / "c.mp3", 880, 1.0);
       return Prepared{deskjet, true};
     },
     {{kTonePitch, 880, kTonePitch}, ""}},
    {.name = "FileDeletedWhilePlaying",
     .prepare =
         [](auto& files, auto&) {
           MakeToneMp3(files / "going.mp3", kTonePitch, 1.5);
           return Prepared{files / "going.mp3"};
         },
     .expected = {{kTonePitch}, "", 1.4},
     .whilePlaying = [](const Prepared& prepared) { fs::remove(prepared.file); }},
    {.name = "FileWithoutReadPermission",
     .prepare =
         [](auto& files, auto&) {
           Prepared prepared = ToneNamed(files, "locked.mp3");
           fs::permissions(prepared.file, fs::perms::none);
           return prepared;
         },
     .expected = {{}, "Input stream failure."},
     .cannotRun =
         [] { return geteuid() == 0 ? std::string("root reads a file without permissions") : ""; }},
    {"FileInUseByAnotherProgram",
     [](auto& files, auto&) {
       Prepared prepared = ToneNamed(files, "busy.mp3");
       prepared.heldByAnotherProgram = true;
       return prepared;
     },
     {{}, "Input stream failure."}},
    {.name = "FolderOf2000Files",
     .prepare =
         [](auto& files, auto& deskjet) {
           MakeToneMp3(files / "one.mp3", kTonePitch, 1.0);
           char name[32];
           for (int i = 0; i < 2000; ++i) {
             std::snprintf(name, sizeof name, "track %04d.mp3", i);
             fs::copy_file(files / "one.mp3", deskjet / name);
           }
           return Prepared{deskjet, true};
         },
     .expected = {{kTonePitch}, ""},
     .measureFreeze = true},
    {.name = "FolderVanishingBetweenTheChoiceAndTheScan",
     .prepare =
         [](auto&, auto& deskjet) {
           fs::create_directories(deskjet / "gone");
           MakeToneMp3(deskjet / "gone" / "a.mp3", kTonePitch, 1.0);
           return Prepared{deskjet / "gone", true, 1};
         },
     .expected = {{}, "Cannot open the folder C:\\deskjet\\gone."},
     .beforeConfirm = [](const Prepared& prepared) { fs::remove_all(prepared.file); }},
    // The browser's whole path is read and played, and the open dialog afterwards still opens
    // (the folder cannot become the current one).
    {.name = "FolderPathLongerThanMaxPath",
     .prepare =
         [](auto&, auto& deskjet) {
           fs::path deep = deskjet / std::string(150, 'd') / std::string(120, 'e');
           fs::create_directories(deep);
           MakeToneMp3(deep / "a.mp3", kTonePitch, 1.0);
           return Prepared{deep, true, 2};
         },
     .expected = {{kTonePitch}, ""}},
    {"NameOf250Characters",
     [](auto& files, auto&) { return ToneNamed(files, std::string(246, 'n') + ".mp3"); },
     {{kTonePitch}, ""}},
    // Wine's open dialog builds the chosen path in a MAX_PATH buffer on its stack: an OK on a
    // longer one must never reach it.
    {.name = "FullPathLongerThanMaxPath",
     .prepare =
         [](auto& files, auto&) {
           fs::path deep = files / std::string(120, 'd') / std::string(60, 'e');
           fs::create_directories(deep);
           return ToneNamed(deep, std::string(96, 'n') + ".mp3");
         },
     .expected = {{kTonePitch}, ""}},
    {"CyrillicName",
     [](auto& files, auto&) { return ToneNamed(files, "Щелкунчик.mp3"); },
     {{kTonePitch}, ""}},
    {"GreekName",
     [](auto& files, auto&) { return ToneNamed(files, "Χριστούγεννα.mp3"); },
     {{kTonePitch}, ""}},
    {"CjkName",
     [](auto& files, auto&) { return ToneNamed(files, "圣诞快乐 メリー.mp3"); },
     {{kTonePitch}, ""}},
    {"EmojiName",
     [](auto& files, auto&) { return ToneNamed(files, "tree 🎄 bells 🔔.mp3"); },
     {{kTonePitch}, ""}},
};

// Test names and failure messages show the case by its name, not its bytes.
void PrintTo(const BadInput& input, std::ostream* out) {
  *out << input.name;
}

class BadInputSuite : public ::testing::TestWithParam<BadInput> {
 protected:
  void SetUp() override { E2E_REQUIRE_SOUND(); }

  Driver driver_;
};

TEST_P(BadInputSuite, EndsInPlayOrTheErrorBoxAndTheProgramStillAnswers) {
  const BadInput& input = GetParam();
  if (std::string reason = input.cannotRun(); !reason.empty()) GTEST_SKIP() << reason;
  // A short folder, so that a name of 250 characters stays within the open dialog's MAX_PATH.
  ScratchFolder files(DriveC() / "p");
  ScratchFolder deskjet(DriveC() / "deskjet");
  Prepared prepared = input.prepare(files.Path(), deskjet.Path());
  MakeToneMp3(files / "good-next.mp3", kGoodNextPitch, 1.0);
  std::optional<FileHolder> holder;
  if (prepared.heldByAnotherProgram) holder.emplace(prepared.file);
  SinkRecorder recorder(NullSink(), ArtifactDir() / "sink.raw");
  Pinewink program(driver_);
  program.Ornament();

  std::optional<ResponsivenessProbe> probe;
  if (input.measureFreeze) probe.emplace(program.Ornament(), 10s);
  if (prepared.chooseFolder) {
    program.ChooseFolder([&](Hwnd tree) {
      for (int level = 0; level < prepared.subfolderDepth; ++level) {
        program.PressKeyIn(tree, kVkRight);  // expands the selected folder
        program.PressKeyIn(tree, kVkRight);  // to its first subfolder
      }
      if (input.beforeConfirm) input.beforeConfirm(prepared);
    });
  } else {
    program.PlayFile(WindowsPath(prepared.file));
  }

  const Expected& expected = input.expected;
  std::optional<ErrorBox> box;
  std::vector<HeardTone> tones;
  bool changedWhilePlaying = false;
  // Done when the box is up, or when all expected tones are heard.
  WaitUntil([&] {
    box = program.CurrentErrorBox();
    tones = WithoutDropouts(HeardTones(recorder.SoFar()));
    if (box) return true;
    if (expected.pitches.empty()) return false;
    if (input.whilePlaying && !changedWhilePlaying && !tones.empty()) {
      input.whilePlaying(prepared);
      changedWhilePlaying = true;
    }
    return tones.size() >= expected.pitches.size() &&
           tones.back().Duration() >= std::min(expected.minimumSeconds, 0.3);
  });

  if (probe) {
    long long longest = probe->LongestMs();
    std::cout << "[ measured ] longest block of the message loop while choosing the folder: "
              << longest << " ms\n";
    RecordProperty("longest_block_ms", static_cast<int>(longest));
    // One frame is 500 ms and an idle machine answers within a few dozen; a scan that held the
    // loop for its whole length would take seconds.  The bound leaves a busy machine its room.
    EXPECT_LE(longest, 2000) << "the scan froze the twinkle for several frames";
  }
  if (expected.message.empty()) {
    EXPECT_FALSE(box) << "unexpected box: " << (box ? box->text : "");
  } else {
    ASSERT_TRUE(box) << "no error box; heard: " << Describe(tones);
    EXPECT_EQ(box->text, expected.message);
  }
  if (box) program.Dismiss(*box);

  // Let the first tone end before judging its length.
  if (!expected.pitches.empty()) {
    WaitUntil([&] {
      tones = HeardTones(recorder.SoFar());
      return !tones.empty() && recorder.SoFar().Seconds() > tones.back().end + 0.3;
    });
  }
  tones = WithoutDropouts(tones);
  SCOPED_TRACE("heard: " + Describe(tones));
  ASSERT_GE(tones.size(), expected.pitches.size());
  for (size_t i = 0; i < expected.pitches.size(); ++i) {
    EXPECT_TRUE(SamePitch(tones[i].frequency, expected.pitches[i])) << "tone " << i;
  }
  if (expected.pitches.empty()) {
    EXPECT_TRUE(tones.empty()) << "an undecodable file made sound";
  } else {
    EXPECT_GE(tones[0].Duration(), expected.minimumSeconds);
  }

  // The program still answers.
  EXPECT_TRUE(program.Twinkles());
  EXPECT_TRUE(program.MenuOpens());
  size_t heardBefore = HeardTones(recorder.SoFar()).size();
  program.PlayFile(WindowsPath(files / "good-next.mp3"));
  bool goodHeard = WaitUntil([&] {
    tones = HeardTones(recorder.SoFar());
    for (size_t i = heardBefore; i < tones.size(); ++i) {
      if (SamePitch(tones[i].frequency, kGoodNextPitch) && tones[i].Duration() > 0.3) return true;
    }
    return false;
  });
  EXPECT_TRUE(goodHeard) << "the good file after the case was not heard: " << Describe(tones);
  EXPECT_FALSE(program.CurrentErrorBox()) << "a box is up after the good file";
}

INSTANTIATE_TEST_SUITE_P(Inputs, BadInputSuite, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
