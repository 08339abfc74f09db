/*
 * Turns the argument list into one Options value, or stops at the first mistake with a message in
 * `error`. ParseOptions walks the arguments from left to right and hands most option values to
 * small parsers that return nothing for text they cannot take whole. The walk ends early at a help
 * or version request, which therefore needs no file, and at a bare --, after which everything is a
 * file name.
 */
#include "esplay/options.h"

#include <cstdlib>
#include <map>

#include "esplay/system.h"

namespace esplay {
namespace {

// The level names a user is likely to type, besides the numbers themselves.
std::optional<int32_t> ParsePriority(const std::string& text) {
  static const std::map<std::string, int32_t> names = {
      {"idle", elsounds::kPriorityIdle},
      {"lowest", elsounds::kPriorityLowest},
      {"below", elsounds::kPriorityBelowNormal},
      {"normal", elsounds::kPriorityNormal},
      {"above", elsounds::kPriorityAboveNormal},
      {"highest", elsounds::kPriorityHighest},
      {"critical", elsounds::kPriorityTimeCritical},
      {"time-critical", elsounds::kPriorityTimeCritical}};
  if (auto it = names.find(text); it != names.end()) return it->second;
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  // strtol gives 0 for an empty text and leaves `end` on the terminator, so without the first test
  // an empty level would count as the number 0. For "2x" `end` stops on the x and the text is
  // refused.
  if (text.empty() || *end) return std::nullopt;
  for (int32_t level : elsounds::PriorityLevels)
    if (level == value) return level;
  return std::nullopt;
}

// A whole number of at most `maxDigits` digits, nothing else.
std::optional<int32_t> ParseDigits(const std::string& text, size_t maxDigits) {
  // The digit limit keeps the sum below within int32_t: the callers ask for six digits at most, so
  // 999999 is the largest result. A sign or a blank fails the test in the loop.
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<int> ParseVolume(const std::string& text) {
  std::optional<int32_t> percent = ParseDigits(text, 3);
  if (!percent || *percent > 100) return std::nullopt;
  return *percent;
}

}  // namespace

// Up to a million seconds (eleven days) on either form, well inside the engine's milliseconds.
std::optional<int32_t> ParseTime(const std::string& text) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos) {
    std::optional<int32_t> seconds = ParseDigits(text, 6);
    if (!seconds) return std::nullopt;
    return *seconds * 1000;
  }
  std::optional<int32_t> minutes = ParseDigits(text.substr(0, colon), 5);
  const std::string secondsText = text.substr(colon + 1);
  // The seconds need both digits, so 1:05 is taken and 1:5 is not. The split is at the first
  // colon, so 1:02:03 leaves 02:03 here, five characters, and is refused. 1:30 comes to (1 * 60 +
  // 30) * 1000 = 90000.
  std::optional<int32_t> seconds =
      secondsText.size() == 2 ? ParseDigits(secondsText, 2) : std::nullopt;
  if (!minutes || !seconds || *seconds >= 60) return std::nullopt;
  return (*minutes * 60 + *seconds) * 1000;
}

// Nothing ties this text to the parser: a changed option, level name, limit or exit status has to
// be changed here as well.
const char* const kUsage =
    "usage: esplay [--out default|file:PATH|null] [--repeat N] [--priority LEVEL] [--volume N]\n"
    "              [--start TIME] FILE...\n"
    "       esplay -h | --help | --version\n"
    "Plays the MP3 files one after another through the engine module beside esplay.\n"
    "  --out        default: the sound device; null: decode only; file:PATH: a WAV file,\n"
    "               which each track in turn replaces\n"
    "  --repeat     play each file N times (default 1)\n"
    "  --priority   idle, lowest, below, normal, above, highest, critical, or -15, -2..2, 15\n"
    "  --volume     the volume in percent, 0 to 100 (default: the engine's, full)\n"
    "  --start      where each file begins: seconds (90) or minutes and seconds (1:30)\n"
    "  -h, --help   show this help and exit\n"
    "  --version    show esplay's and the engine's versions and exit\n"
    "Exit status:\n"
    "  0  every file played, or q ended the run before any file failed\n"
    "  1  a file could not be played (the others still were), or the engine could not start\n"
    "  2  a mistake on the command line: nothing was played\n";

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
  Options options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves `i` on to the value, so the loop does not read it as an option; this is how --priority
    // -1 works. Whatever comes next is taken, even another option: --out --repeat fails with
    // unknown output '--repeat'.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    if (arg == "-h" || arg == "--help") {
      options.request = Request::kHelp;
      return options;
    } else if (arg == "--version") {
      options.request = Request::kVersion;
      return options;
    } else if (arg == "--out") {
      std::optional<std::string> out = value();
      // The assignment binds tighter than the comma, so this sets the message and then returns
      // nothing; the failures below use the same form.
      if (!out) return *error = "--out needs a value", std::nullopt;
      if (*out == "default") {
        options.outputMode = elsounds::omMMSystem;
      } else if (*out == "null") {
        options.outputMode = elsounds::omFile;
        options.outputName = kNullDevice;
      } else if (out->rfind("file:", 0) == 0 && out->size() > 5) {
        options.outputMode = elsounds::omFile;
        // The prefix is five characters long, so file:a.wav gives a.wav; file: with no path falls
        // to the error below.
        options.outputName = out->substr(5);
      } else {
        return *error = "unknown output '" + *out + "'", std::nullopt;
      }
    } else if (arg == "--repeat") {
      std::optional<std::string> n = value();
      char* end = nullptr;
      long count = n ? std::strtol(n->c_str(), &end, 10) : 0;
      // A missing value leaves `end` null, so `n` has to be tested before `*end`. The upper limit
      // keeps the cast to int exact, and a number too long for `long` comes back as its largest or
      // smallest value, which fails the range too.
      if (!n || n->empty() || *end || count < 1 || count > 1000000)
        return *error = "--repeat needs a count of 1 or more", std::nullopt;
      options.repeat = static_cast<int>(count);
    } else if (arg == "--priority") {
      std::optional<std::string> level = value();
      options.priority = level ? ParsePriority(*level) : std::nullopt;
      if (!options.priority) return *error = "unknown priority level", std::nullopt;
    } else if (arg == "--volume") {
      std::optional<std::string> percent = value();
      options.volumePercent = percent ? ParseVolume(*percent) : std::nullopt;
      if (!options.volumePercent)
        return *error = "--volume needs a percentage, 0 to 100", std::nullopt;
    } else if (arg == "--start") {
      std::optional<std::string> time = value();
      std::optional<int32_t> startMs = time ? ParseTime(*time) : std::nullopt;
      if (!startMs)
        return *error = "--start needs a time: seconds (90) or m:ss (1:30)", std::nullopt;
      options.startMs = *startMs;
    } else if (arg == "--") {
      options.files.insert(options.files.end(), args.begin() + static_cast<long>(i) + 1,
                           args.end());
      break;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone - is too short to be caught here and goes on as a file name.
      return *error = "unknown option '" + arg + "'", std::nullopt;
    } else {
      options.files.push_back(arg);
    }
  }
  if (options.files.empty()) return *error = "no file to play", std::nullopt;
  return options;
}

}  // namespace esplay
