/*
 * Splits the driver's text into key and value pairs, kept in the order they came, and finds them
 * again by a linear scan. A one-line record is first rewritten by ParseRecord as one pair per
 * line, so both forms go through the same constructor. Number relies on Require and Require on
 * Get, and a missing key or a malformed number ends in a std::runtime_error.
 */
#include "harness/key_values.h"

#include <stdexcept>

namespace e2e {

KeyValues::KeyValues(std::string_view text) : text_(text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The first '=' divides the line, so "a=b=c" gives the key "a" and the value "b=c". A line
    // without '=' is skipped.
    if (size_t equals = line.find('='); equals != std::string_view::npos) {
      entries_.emplace_back(std::string(line.substr(0, equals)),
                            std::string(line.substr(equals + 1)));
    }
    start = end + 1;
  }
}

std::optional<std::string> KeyValues::Get(std::string_view key) const {
  for (const auto& [k, v] : entries_) {
    if (k == key) return v;
  }
  return std::nullopt;
}

std::string KeyValues::Require(std::string_view key) const {
  if (auto value = Get(key)) return *value;
  throw std::runtime_error("no \"" + std::string(key) + "\" in the answer:\n" + text_);
}

long long KeyValues::Number(std::string_view key) const {
  return ParseNumber(Require(key));
}

std::vector<std::string> KeyValues::All(std::string_view key) const {
  std::vector<std::string> values;
  for (const auto& [k, v] : entries_) {
    if (k == key) values.push_back(v);
  }
  return values;
}

KeyValues ParseRecord(std::string_view line, std::string_view lastKey) {
  std::string lines;
  // The leading space keeps a longer key from matching: with the last key "title", "subtitle=" is
  // passed over. "a=1 title=x y" becomes the lines "a=1" and "title=x y".
  std::string marker = " " + std::string(lastKey) + "=";
  size_t tail = line.find(marker);
  std::string_view head = tail == std::string_view::npos ? line : line.substr(0, tail);
  size_t start = 0;
  while (start < head.size()) {
    size_t end = head.find(' ', start);
    if (end == std::string_view::npos) end = head.size();
    lines.append(head.substr(start, end - start)).append("\n");
    start = end + 1;
  }
  if (tail != std::string_view::npos) lines.append(line.substr(tail + 1)).append("\n");
  return KeyValues(lines);
}

long long ParseNumber(std::string_view text) {
  std::string copy(text);
  size_t used = 0;
  long long value = 0;
  try {
    // Base 0 lets the prefix decide: "0x1f" is 31, and a leading zero means octal, so "010" is 8.
    value = std::stoll(copy, &used, 0);
  } catch (const std::exception&) {
    used = 0;
  }
  // stoll stops quietly at the first character it cannot use: "12ab" gives used = 2 against a size
  // of 4 and is refused here.
  if (used == 0 || used != copy.size()) throw std::runtime_error("not a number: " + copy);
  return value;
}

}  // namespace e2e
