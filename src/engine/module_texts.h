// The texts that describe the module, and the two-call query that hands them out.
#pragma once

#include <cstdint>
#include <string>

#include "elamp.h"

namespace elamp {

extern const char* const kModuleName;
extern const char* const kModuleExtensions;
extern const char* const kModuleAbout;
extern const char* const kModuleVersion;

// Buffer null: *length receives the text's length. Otherwise the text and its terminator are
// copied when *length (the capacity) allows, and *length becomes the text's length.
ESBool QueryText(const std::string& text, char* buffer, int32_t* length);

}  // namespace elamp
