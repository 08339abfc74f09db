#include "ArtTable.h"
#include "art/Art.h"

namespace art {
namespace {

// ASCII only, like the resource names: no locale can change what matches.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::span<const uint8_t> Find(std::string_view name) {
  for (size_t i = 0; i < kResourceCount; ++i) {
    if (SameName(kResources[i].name, name)) return kResources[i].bytes;
  }
  return {};
}

}  // namespace art
