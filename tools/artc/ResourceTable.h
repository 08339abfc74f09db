// Writes the C++ source that carries the compiled art into the program: one byte array per
// resource and the table that art::Find searches.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artc {

struct NamedBytes {
  std::string name;
  std::vector<uint8_t> bytes;
};

std::string ResourceTableSource(const std::vector<NamedBytes>& resources);

}  // namespace artc
