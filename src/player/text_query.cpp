#include "text_query.h"

#include <vector>

#include "engine_entries.h"

namespace elsounds {

std::optional<std::string> QueryEngineText(TextEntry entry) {
  // Starts at 0 so that a module which neither fails nor writes the length yields a bounded,
  // empty query rather than a buffer sized by whatever the stack held.
  int32_t length = 0;
  if (!EngineSucceeded(entry(nullptr, &length))) return std::nullopt;
  if (length < 0 || length > kMaxEngineTextLength) return std::nullopt;

  const int32_t capacity = length + 1;
  std::vector<char> buffer(static_cast<size_t>(capacity), '\0');
  int32_t capacityArgument = capacity;
  if (!EngineSucceeded(entry(buffer.data(), &capacityArgument))) return std::nullopt;
  // The module may have filled the whole buffer without a terminator.
  buffer[static_cast<size_t>(capacity) - 1] = '\0';
  return std::string(buffer.data());
}

}  // namespace elsounds
