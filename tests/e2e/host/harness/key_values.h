// The driver's answers: "key=value" lines, and one-line records "a=1 b=2 ... title=rest".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace e2e {

class KeyValues {
 public:
  explicit KeyValues(std::string_view text);
  // The first value of a key.
  std::optional<std::string> Get(std::string_view key) const;
  // The first value, or an exception naming the key and the whole answer.
  std::string Require(std::string_view key) const;
  long long Number(std::string_view key) const;  // decimal or 0x-hex
  std::vector<std::string> All(std::string_view key) const;
  const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
  std::string text_;
};

// A one-line record: space-separated key=value pairs, where the last key (lastKey) takes the rest
// of the line, spaces included.
KeyValues ParseRecord(std::string_view line, std::string_view lastKey);

long long ParseNumber(std::string_view text);

}  // namespace e2e
