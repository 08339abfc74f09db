#include "harness/typing.h"

#include <stdexcept>

#include "harness/process.h"

namespace e2e::xdo {

void Type(const std::string& utf8) {
  // 50 ms a key: a search-as-you-type control sees one word, not a burst it may drop.
  std::vector<std::string> argv = {"xdotool", "type", "--delay", "50", utf8};
  CommandResult result = Run(argv, 60s);
  if (!result.Succeeded()) throw std::runtime_error(CommandLine(argv) + " failed: " + result.err);
}

}  // namespace e2e::xdo
