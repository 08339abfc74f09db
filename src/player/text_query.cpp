#include "player/text_query.h"

#include <vector>

#include "player/engine_entries.h"

namespace elsounds {

std::optional<std::string> QueryEngineText(const TextEntry& entry) {
  // The length query's own flag is not looked at: the second call's decides.  The length starts
  // at 0 and is bounded, so a module that fails it without writing the length, or writes
  // nonsense, still gets a buffer of a sane size or none.
  int32_t length = 0;
  (void)entry(nullptr, &length);
  if (length < 0 || length > kMaxEngineTextLength) return std::nullopt;

  const int32_t capacity = length + 1;
  std::vector<char> buffer(static_cast<size_t>(capacity), '\0');
  int32_t capacityArgument = capacity;
  if (!EngineSucceeded(entry(buffer.data(), &capacityArgument))) return std::nullopt;
  // The module may have filled the whole buffer without a terminator.
  buffer[static_cast<size_t>(capacity) - 1] = '\0';
  return std::string(buffer.data());
}

std::optional<std::string> QueryEngineBytes(const TextEntry& entry, int32_t maxLength) {
  int32_t length = 0;
  (void)entry(nullptr, &length);
  if (length < 0 || length > maxLength) return std::nullopt;
  std::string buffer(static_cast<size_t>(length) + 1, '\0');
  int32_t written = length + 1;
  if (!EngineSucceeded(entry(buffer.data(), &written))) return std::nullopt;
  if (written < 0 || written > length) written = length;
  buffer.resize(static_cast<size_t>(written));
  return buffer;
}

}  // namespace elsounds
