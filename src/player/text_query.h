// The two-call text query of the engine contract (ESGetName, ESGetExts, ...), hardened against a
// faulty module: it never trusts a length it did not bound, nor a terminator it did not write.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "elamp.h"

namespace elsounds {

// One of the module's text entries, or a call of one that takes a handle as well.
using TextEntry = std::function<ESBool(char* buffer, int32_t* length)>;

// A text longer than this is taken for a module's fault, not for a name or a pattern list.
inline constexpr int32_t kMaxEngineTextLength = 64 * 1024;

// The module's text, or nothing when the second call fails or the reported length is out of
// bounds.
std::optional<std::string> QueryEngineText(const TextEntry& entry);

// The same query for bytes that may hold zeros (a picture), of at most maxLength bytes: as many
// as the second call says it wrote, never more than the buffer.
std::optional<std::string> QueryEngineBytes(const TextEntry& entry, int32_t maxLength);

}  // namespace elsounds
