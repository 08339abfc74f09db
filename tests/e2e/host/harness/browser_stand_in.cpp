/*
 * Names a generated shell script as Wine's browser through `wine reg`, then reads back the file to
 * which that script appends its arguments.
 */
#include "harness/browser_stand_in.h"

#include <gtest/gtest.h>

#include <fstream>

#include "harness/process.h"

namespace e2e {

namespace {

constexpr const char* kKey = "HKCU\\Software\\Wine\\WineBrowser";

void Registry(std::vector<std::string> args) {
  args.insert(args.begin(), {"wine", "reg"});
  CommandResult result = Run(args, std::chrono::seconds(60));
  // A failed command marks the test as failed but does not throw; the destructor comes through
  // here too.
  if (!result.Succeeded()) ADD_FAILURE() << CommandLine(args) << ": " << result.err;
}

}  // namespace

BrowserStandIn::BrowserStandIn(const std::filesystem::path& dir)
    : script_(dir / "browser.sh"), opened_(dir / "opened.txt") {
  // The script only appends, so lines left in this folder earlier would count as opened now.
  std::filesystem::remove(opened_);
  std::ofstream(script_) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << opened_.string() << "'\n";
  std::filesystem::permissions(script_, std::filesystem::perms::owner_all);
  Registry({"add", kKey, "/v", "Browsers", "/t", "REG_SZ", "/d", script_.string(), "/f"});
}

BrowserStandIn::~BrowserStandIn() {
  Registry({"delete", kKey, "/v", "Browsers", "/f"});
}

std::vector<std::string> BrowserStandIn::Opened() const {
  std::vector<std::string> lines;
  // Until something is opened there is no file, and the list is empty.
  std::ifstream in(opened_);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace e2e
