// esplay's command line:
//   esplay [--out default|file:PATH|null] [--repeat N] [--priority LEVEL] FILE...
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ElSounds.h"

namespace esplay {

struct Options {
  elsounds::TElSOutputMode outputMode = elsounds::omMMSystem;
  std::string outputName;  // the WAV file, or the null device's name
  int repeat = 1;
  std::optional<int32_t> priority;  // a Windows thread-priority level
  std::vector<std::string> files;
};

// Returns the options, or nothing with `error` set to what was wrong.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);

extern const char* const kUsage;

}  // namespace esplay
