/*
 * Holds the module's descriptive texts and copies them out for callers that first ask for the
 * length.
 */
#include "engine/module_texts.h"

#include <cstring>

namespace elamp {

const char* const kModuleName = "Pinewink MPEG Audio Engine";
const char* const kModuleExtensions = "*.mp3;*.mp2;*.mp1;*.mpa";
const char* const kModuleAbout =
    "Plays MPEG 1, 2 and 2.5 audio, layers I to III, decoded by libmpg123.";
const char* const kModuleVersion = "1.0.0";

ESBool QueryText(const std::string& text, char* buffer, int32_t* length) {
  if (!length) return 0;
  const int32_t needed = static_cast<int32_t>(text.size());
  if (!buffer) {
    *length = needed;
    return 1;
  }
  // The capacity must cover the terminator too: "1.0.0" needs 6, so 5 is refused with *length
  // unchanged, while 6 succeeds and *length becomes 5.
  if (*length < needed + 1) return 0;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  *length = needed;
  return 1;
}

}  // namespace elamp
