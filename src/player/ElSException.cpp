/*
 * Turns engine error codes into readable exception text, keeping the code alongside.
 */
#include <array>

#include "player/ElSounds.h"

namespace elsounds {
namespace {

// The index is the code, so the order must stay as it is.
constexpr std::array<const char*, 12> kMessages = {
    "No error",
    "Requested operation is not implemented in the decoder",
    "Incorrect decoder mode",
    "Internal decoder error",
    "Invalid object handle passed to decoder",
    "Input stream failure",
    "Output device failure",
    "Not enough memory to perform an operation",
    "Decoder failed to allocate resources",
    "One of callback functions needed to perform an operation not defined",
    "Failed to load or initialize decoder module",
    "Module not initialized",
};

}  // namespace

// Code 11 gives the last entry, while 12 or -1 gets the numbered text instead of indexing outside
// the array.
std::string ErrorMessage(int code) {
  if (code >= 0 && code < static_cast<int>(kMessages.size())) return kMessages[code];
  return "Unknown decoder error " + std::to_string(code);
}

TElSException::TElSException(uint8_t code) : std::runtime_error(ErrorMessage(code)), code_(code) {}

}  // namespace elsounds
