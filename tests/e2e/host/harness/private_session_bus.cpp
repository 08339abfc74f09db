/*
 * Writes a bus configuration, starts dbus-daemon in the foreground with its output going to a
 * file, and polls that file for the address before putting it in the environment.
 */
#include "harness/private_session_bus.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "harness/wait.h"

namespace e2e {

PrivateSessionBus::PrivateSessionBus(const std::filesystem::path& folder) {
  const std::filesystem::path config = folder / "session-bus.conf";
  std::ofstream(config) << R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
  const std::filesystem::path addressFile = folder / "session-bus.address";
  // ChildProcess appends to its output file, so an address left there by an earlier daemon would
  // be read as the first line.
  std::filesystem::remove(addressFile);
  daemon_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"dbus-daemon", "--config-file=" + config.string(), "--nofork",
                               "--print-address=1"},
      addressFile);
  std::string address;
  const bool up = WaitUntil([&] {
    std::ifstream in(addressFile);
    // A getline that runs into the end of the file clears good(), so an address whose newline is
    // not written yet is refused.
    return std::getline(in, address) && !address.empty() && in.good();
  });
  if (!up) throw std::runtime_error("the private session bus did not start");
  address_.Set(address);
}

}  // namespace e2e
