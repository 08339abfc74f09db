// esplay's command line:
//   esplay [--out default|file:PATH|null] [--repeat N] [--priority LEVEL] [--volume N]
//          [--start TIME] FILE...
//   esplay -h | --help | --version
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "player/ElSounds.h"

namespace esplay {

// What the command line asks for: to play the files, or only to answer a question.
enum class Request { kPlay, kHelp, kVersion };

struct Options {
  Request request = Request::kPlay;
  elsounds::TElSOutputMode outputMode = elsounds::omMMSystem;
  std::string outputName;  // the WAV file, or the null device's name
  int repeat = 1;
  std::optional<int32_t> priority;   // a Windows thread-priority level
  std::optional<int> volumePercent;  // 0..100; nothing leaves the engine's own
  int32_t startMs = 0;               // where each file begins
  std::vector<std::string> files;
};

// Returns the options, or nothing with `error` set to what was wrong.  A question (-h, --help,
// --version) is answered whatever else the line holds, as long as it comes before a mistake.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);

// A time as a user writes it: seconds ("90") or minutes and seconds ("1:30"), in milliseconds;
// nothing for anything else.
std::optional<int32_t> ParseTime(const std::string& text);

// The exit statuses, which the usage lists.
constexpr int kExitPlayed = 0;      // every file played (or a question was answered)
constexpr int kExitFailed = 1;      // a file could not be played, or the engine could not start
constexpr int kExitBadCommand = 2;  // the command line was wrong: nothing was played

extern const char* const kUsage;

}  // namespace esplay
