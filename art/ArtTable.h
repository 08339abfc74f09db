// The table that artc generates (ArtData.cpp) and Find.cpp searches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace art {

struct NamedResource {
  std::string_view name;
  std::span<const uint8_t> bytes;
};

extern const NamedResource kResources[];
extern const size_t kResourceCount;

}  // namespace art
