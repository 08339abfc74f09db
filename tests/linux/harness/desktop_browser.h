// What the desktop is asked to open in a browser, recorded instead of opened: for as long as
// this object lives, programs started by the test find a stand-in as the default handler of web
// addresses (XDG_DATA_HOME and XDG_CONFIG_HOME point at a folder that names it), which writes
// the address down.  The variables are put back afterwards.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "harness/scoped_environment.h"

namespace linux_e2e {

class DesktopBrowserStandIn {
 public:
  explicit DesktopBrowserStandIn(const std::filesystem::path& dir);
  DesktopBrowserStandIn(const DesktopBrowserStandIn&) = delete;
  DesktopBrowserStandIn& operator=(const DesktopBrowserStandIn&) = delete;

  // The addresses opened so far, one a line.
  std::vector<std::string> Opened() const;

 private:
  std::filesystem::path opened_;
  std::optional<e2e::ScopedEnvironment> dataHome_, configHome_;
};

}  // namespace linux_e2e
